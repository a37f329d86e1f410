// Sequences: where append, join, insert, prepend, intervals and callbacks put things, loops,
// nesting, completion and the rules for what may be added.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

// A linear 0 -> 1 piece that writes a probe.
struct Piece {
    const char* name;
    // Seconds on the sequence's timeline at which the piece begins to move, with its own delay
    // included. F joins E at 1.2 and waits 0.2, so its start is 1.4.
    double start;
    double length;
    Probe probe;
};

class SequenceTest : public TweenTest {
protected:
    // Linear easing makes the probe read as the elapsed fraction of the piece: 0.3 s into a 0.5 s
    // piece is 0.6. With the default OutQuad the values in expected() would not hold.
    cv::Tween piece(Probe& p, float seconds) {
        return tweens().value_float(0.0f, 1.0f, seconds, p.setter()).set_ease(cv::Ease::Linear);
    }
    // The clamp gives 0 before the piece starts and 1 after it ends, so one formula serves every
    // sample. C, with start 0.5 and length 0.5, gives 0.5 at t = 0.75. A length of 0 becomes a
    // step at the start instead of a division by zero.
    static float expected(const Piece& p, double t) {
        if (p.length <= 0.0) return t >= p.start ? 1.0f : 0.0f;
        return static_cast<float>(std::clamp((t - p.start) / p.length, 0.0, 1.0));
    }
};

TEST_F(SequenceTest, PiecesAndCallbacksLandWhereTheyWereAdded) {
    // Starts worked out by hand from the calls below. A and C fill 0 to 1.0, the interval moves
    // the end to 1.2, E runs from there to 1.5, and F ends with it at 1.4 + 0.1. D lies inside the
    // first second, so inserting it does not move the end.
    std::array<Piece, 6> pieces = {{
        {"A appended", 0.0, 0.5, {}},
        {"B joined to A", 0.0, 0.25, {}},
        {"C appended", 0.5, 0.5, {}},
        {"D inserted at 0.1", 0.1, 0.2, {}},
        {"E appended after an interval", 1.2, 0.3, {}},
        {"F joined to E with a delay", 1.4, 0.1, {}},
    }};
    Calls calls;
    auto seq = tweens().sequence();
    seq.append(piece(pieces[0].probe, 0.5f))
        .join(piece(pieces[1].probe, 0.25f))
        .append(piece(pieces[2].probe, 0.5f))
        .insert(0.1f, piece(pieces[3].probe, 0.2f))
        .insert_callback(0.75f, calls.add("at 0.75"))
        .append_interval(0.2f)
        .append(piece(pieces[4].probe, 0.3f))
        .join(piece(pieces[5].probe, 0.1f).set_delay(0.2f))
        .append_callback(calls.add("at the end"));
    seq.on_complete(calls.add("complete"));
    // The end is the latest end of any piece. The callback appended there takes no time, so it
    // adds nothing to the 1.5 s.
    EXPECT_NEAR(seq.duration(), 1.5f, 1e-6f);

    // Frame numbers at 60 a second, chosen around the edges: 44 and 45 lie either side of the
    // callback at 0.75 s, 63 falls in the empty interval, 72 and 84 are the starts of E and F, and
    // 89 and 90 lie either side of the end.
    const int samples[] = {1, 6, 15, 30, 44, 45, 63, 72, 84, 89, 90};
    int frame = 0;
    for (const int sample : samples) {
        // Samples are absolute frames and only the difference is run, so the list has to stay in
        // ascending order.
        run_frames(sample - frame);
        frame = sample;
        const double t = sample / 60.0;
        for (const auto& p : pieces)
            EXPECT_NEAR(p.probe.value, expected(p, t), 1e-4f) << p.name << " at frame " << sample;
        if (sample == 44) {
            EXPECT_EQ(calls.count("at 0.75"), 0);
        }
        if (sample == 45) {
            EXPECT_EQ(calls.names, (std::vector<std::string>{"at 0.75"}));
        }
        if (sample == 89) {
            EXPECT_EQ(calls.count("at the end"), 0);
        }
    }
    // The appended callback and the completion both fall on frame 90. The callback belongs to the
    // timeline and runs first, then on_complete.
    EXPECT_EQ(calls.names, (std::vector<std::string>{"at 0.75", "at the end", "complete"}));
    EXPECT_FALSE(seq.is_active());
}

struct PlacementCase {
    const char* name;
    // Builds the sequence from two 0.5 s pieces (a, b) and a 0.25 s one (c).
    void (*build)(cv::Sequence&, cv::Tween a, cv::Tween b, cv::Tween c);
    // Expected starts in the order a, b, c, whatever order the case adds them in.
    double starts[3];
    float length;
};

TEST_F(SequenceTest, JoinPrependAndIntervalsPlaceByTheRules) {
    const PlacementCase cases[] = {
        {"join after join stays at the appended piece's start",
         [](cv::Sequence& s, cv::Tween a, cv::Tween b, cv::Tween c) { s.append(a).append(b).join(c); },
         {0.0, 0.5, 0.5},
         1.0f},
        {"join after insert starts with the inserted piece",
         [](cv::Sequence& s, cv::Tween a, cv::Tween b, cv::Tween c) { s.append(a).insert(0.2f, b).join(c); },
         {0.0, 0.2, 0.2},
         0.7f},
        {"join after an interval starts at the interval",
         [](cv::Sequence& s, cv::Tween a, cv::Tween b, cv::Tween c) {
             // The interval covers 0.5 to 0.8, but b joins at 0.5 and lasts until 1.0. The
             // following append goes after whichever ends last, so c starts at 1.0 and not at 0.8.
             s.append(a).append_interval(0.3f).join(b).append(c);
         },
         {0.0, 0.5, 1.0},
         1.25f},
        {"prepend moves everything later",
         [](cv::Sequence& s, cv::Tween a, cv::Tween b, cv::Tween c) { s.append(a).join(b).prepend(c); },
         {0.25, 0.25, 0.0},
         0.75f},
        {"prepend an interval, then join to the moved piece",
         [](cv::Sequence& s, cv::Tween a, cv::Tween b, cv::Tween c) {
             // The interval pushes a from 0 to 0.1, and the join follows a to its new place. b
             // then ends at 0.6, where c is appended, for a length of 0.85.
             s.append(a).prepend_interval(0.1f).join(b).append(c);
         },
         {0.1, 0.1, 0.6},
         0.85f},
        {"join on an empty sequence starts at 0",
         [](cv::Sequence& s, cv::Tween a, cv::Tween b, cv::Tween c) { s.join(a).append(b).join(c); },
         {0.0, 0.5, 0.5},
         1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Piece, 3> pieces = {
            {{"a", c.starts[0], 0.5, {}}, {"b", c.starts[1], 0.5, {}}, {"c", c.starts[2], 0.25, {}}}};
        auto seq = tweens().sequence();
        c.build(seq, piece(pieces[0].probe, 0.5f), piece(pieces[1].probe, 0.5f),
                piece(pieces[2].probe, 0.25f));
        EXPECT_NEAR(seq.duration(), c.length, 1e-6f);
        int frame = 0;
        // The last sample is 0.85 s in. The longer cases are still running then, and their
        // remaining length is covered by the duration check above.
        for (const int sample : {3, 9, 15, 21, 30, 36, 42, 51}) {
            run_frames(sample - frame);
            frame = sample;
            for (const auto& p : pieces) {
                EXPECT_NEAR(p.probe.value, expected(p, sample / 60.0), 1e-4f)
                    << p.name << " at frame " << sample;
            }
        }
        // Some sequences have not finished here, and their setters belong to probes that go out of
        // scope with this iteration. They must be gone before the next case runs frames.
        tweens().kill_all();
    }
}

// The camera move: an empty sequence still completes (on its first update), completion
// actions can be added after it was made, and a sequence stopped by the next move never runs them.
TEST_F(SequenceTest, EmptySequencesCompleteAndKilledOnesNeverRunTheirActions) {
    Calls calls;
    auto jump = tweens().sequence();
    jump.on_complete(calls.add("jump done"));
    // Adds a second action behind the one set by on_complete instead of replacing it, and the two
    // run in the order they were given.
    jump.add_on_complete(calls.add("then show the canvas"));
    // Nothing has run yet, although the sequence has no length. Completion waits for an update,
    // which leaves the caller time to attach actions.
    EXPECT_TRUE(calls.names.empty());
    run_frames(1);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"jump done", "then show the canvas"}));

    calls.names.clear();
    Probe p;
    auto move = tweens().sequence();
    move.append(piece(p, 0.5f));
    move.add_on_complete(calls.add("arrived"));
    run_frames(10);
    move.kill();  // the next SetCamera
    run_frames(40);
    EXPECT_TRUE(calls.names.empty());
    // Ten frames are a third of the 0.5 s piece, so the value stops near 0.33. It would be 1 if
    // kill() finished the move first.
    EXPECT_LT(p.value, 0.5f);
}

TEST_F(SequenceTest, APieceStartsFromWhereThePiecesBeforeLeftTheTarget) {
    cv::SceneObject& hand = object("hand");
    hand.transform().set_local_position({0.0f, 0.0f, 0.0f});
    auto seq = tweens().sequence();
    // The second move reads its start when its turn comes, at x = 1. Had it read the origin when
    // it was created, x would be only 0.5 at 0.75 s, half way through that move.
    seq.append(tweens().move_local(hand.transform(), {1.0f, 0.0f, 0.0f}, 0.5f).set_ease(cv::Ease::Linear))
        .append(tweens().move_local(hand.transform(), {1.0f, 2.0f, 0.0f}, 0.5f).set_ease(cv::Ease::Linear));
    run_frames(45);
    EXPECT_NEAR(hand.transform().local_position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(hand.transform().local_position().y, 1.0f, 1e-4f);
}

// The infinity hint: waypoints 0.1 s apart, forever, linear. Each loop starts again from the
// positions read the first time through.
TEST_F(SequenceTest, RestartLoopsReplayFromTheFirstStart) {
    cv::SceneObject& hand = object("hand");
    hand.transform().set_position({5.0f, 0.0f, 0.0f});
    const glm::vec3 waypoints[] = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    auto seq = tweens().sequence();
    for (const auto& w : waypoints)
        seq.append(tweens().move(hand.transform(), w, 0.1f).set_ease(cv::Ease::Linear));
    // With -1 the sequence repeats without end, so the checks below look at places in the loop and
    // do not wait for completion.
    seq.set_loops(-1).set_ease(cv::Ease::Linear);
    Calls calls;
    seq.on_step_complete(calls.add("loop"));
    run_frames(21);  // 0.35 s: a loop and a half of the first leg
    // The second loop is 0.05 s into its first leg, half way from (5, 0) to (0, 1). Starting from
    // where the first loop ended, at (1, 0), would give x = 0.5.
    EXPECT_NEAR(hand.transform().position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(hand.transform().position().y, 0.5f, 1e-3f);
    EXPECT_EQ(calls.count("loop"), 1);
    // Three legs of 0.1 s make a loop of 18 frames, so this runs nine whole loops. The position
    // repeats and the count goes from 1 to 10.
    run_frames(9 * 18);  // 3 s later, at the same place of a later loop
    EXPECT_NEAR(hand.transform().position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(hand.transform().position().y, 0.5f, 1e-3f);
    EXPECT_EQ(calls.count("loop"), 10);
}

TEST_F(SequenceTest, CallbacksAtTheStartRunEveryRestartedLoop) {
    Calls calls;
    Probe p;
    auto seq = tweens().sequence();
    seq.append_callback(calls.add("start"))
        .append(piece(p, 0.25f))
        .append_callback(calls.add("end"))
        .set_loops(3);
    // Each loop lasts 15 frames, so the end of one loop and the start of the next share a frame.
    // The end callback of the old loop still has to come before the start callback of the new one.
    run_frames(45);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"start", "end", "start", "end", "start", "end"}));
    EXPECT_FALSE(seq.is_active());
}

TEST_F(SequenceTest, YoyoSequencesRunTheirPiecesAndCallbacksBackwards) {
    Calls calls;
    Probe first, second;
    auto seq = tweens().sequence();
    seq.append(piece(first, 0.25f)).insert_callback(0.25f, calls.add("middle")).append(piece(second, 0.25f));
    // Two yoyo loops are one trip out and one back, 0.5 s each, so the sequence finishes with its
    // pieces at their start values.
    seq.set_loops(2, cv::LoopType::Yoyo);
    run_frames(30);  // the end of the way out
    EXPECT_EQ(first.value, 1.0f);
    EXPECT_EQ(second.value, 1.0f);
    EXPECT_EQ(calls.count("middle"), 1);
    run_frames(6);  // 0.1 s back
    // Going back, 0.1 s after the turn is 0.4 s on the timeline, which is 0.15 s into the second
    // piece: 0.15 / 0.25 = 0.6.
    EXPECT_NEAR(second.value, 0.6f, 1e-4f);
    EXPECT_EQ(first.value, 1.0f);
    run_frames(12);  // 0.3 s back: past the middle again
    EXPECT_EQ(second.value, 0.0f);
    // The timeline is now at 0.2 s, so the first piece is at 0.2 / 0.25 = 0.8. The callback at
    // 0.25 s was crossed a second time on the way.
    EXPECT_NEAR(first.value, 0.8f, 1e-4f);
    EXPECT_EQ(calls.count("middle"), 2);
    run_frames(12);
    EXPECT_EQ(first.value, 0.0f);
    EXPECT_FALSE(seq.is_active());
}

// The perfect effect: two pieces together, the second after a delay of its own.
TEST_F(SequenceTest, AJoinedPiecesDelayShiftsItWithinTheSequence) {
    Probe fill, alpha;
    alpha.value = 0.8f;
    auto seq = tweens().sequence();
    seq.join(tweens().value_float(0.3f, 1.0f, 0.5f, fill.setter()))
        .join(tweens().to_float(alpha.getter(), alpha.setter(), 0.0f, 0.4f).set_delay(0.2f));
    // Both pieces join at 0, and the fade's delay counts towards its end: 0.2 + 0.4 = 0.6 s, later
    // than the fill's 0.5 s.
    EXPECT_NEAR(seq.duration(), 0.6f, 1e-6f);
    run_frames(12);  // 0.2 s: the fade has not begun
    EXPECT_NEAR(alpha.value, 0.8f, 1e-6f);
    EXPECT_NEAR(fill.value, 0.3f + 0.7f * cv::ease(cv::kDefaultEase, 0.4f), 1e-4f);
    run_frames(12);  // 0.4 s: half way through the fade, with the default easing
    // OutQuad at one half is 0.75, so a quarter of the starting 0.8 is left: 0.2.
    EXPECT_NEAR(alpha.value, 0.8f * (1.0f - cv::ease(cv::kDefaultEase, 0.5f)), 1e-4f);
    run_frames(12);
    EXPECT_EQ(alpha.value, 0.0f);
    EXPECT_EQ(fill.value, 1.0f);
}

TEST_F(SequenceTest, ASequencesOwnDelayAndEaseApplyToItsTimeline) {
    Probe p;
    auto seq = tweens().sequence();
    seq.append(piece(p, 1.0f));
    // The piece itself is linear, so its value shows the sequence's easing directly. After the
    // delay, half of the 1 s timeline under InQuad is 0.5 squared, or 0.25.
    seq.set_delay(0.5f).set_ease(cv::Ease::InQuad);
    run_frames(30);
    EXPECT_EQ(p.writes, 1);  // started on the frame the delay ended, at 0
    EXPECT_NEAR(p.value, 0.0f, 1e-4f);
    run_frames(30);
    EXPECT_NEAR(p.value, 0.25f, 1e-4f);
}

TEST_F(SequenceTest, SequencesNestInsideSequences) {
    Probe a, b, c;
    Calls calls;
    auto inner = tweens().sequence();
    inner.append(piece(a, 0.25f)).append_callback(calls.add("inner")).append(piece(b, 0.25f));
    // Two loops of 0.5 s make the inner sequence take 1 s of the outer one, so c starts at 1.0.
    inner.set_loops(2);
    auto outer = tweens().sequence();
    outer.append(inner).append(piece(c, 0.5f));
    EXPECT_NEAR(outer.duration(), 1.5f, 1e-6f);
    run_frames(39);  // 0.65 s: the inner sequence's second loop, 60 % through a
    // The second inner loop began at 0.5 s, so a is 0.15 s into its 0.25 s.
    EXPECT_NEAR(a.value, 0.6f, 1e-4f);
    EXPECT_EQ(b.value, 0.0f);  // rewound for the second loop
    EXPECT_EQ(calls.count("inner"), 1);
    run_frames(36);  // 1.25 s
    EXPECT_EQ(calls.count("inner"), 2);
    EXPECT_EQ(b.value, 1.0f);
    // 1.25 s is 0.25 s into c, which lasts 0.5 s.
    EXPECT_NEAR(c.value, 0.5f, 1e-4f);
    run_frames(15);
    EXPECT_FALSE(outer.is_active());
    EXPECT_FALSE(inner.is_active());  // pieces go with their sequence
}

struct CompleteCase {
    bool with_callbacks;
    int callbacks;  // piece on_complete, sequence callback, sequence on_complete
};

TEST_F(SequenceTest, CompletingASequenceFinishesEveryPiece) {
    for (const CompleteCase c : {CompleteCase{true, 3}, CompleteCase{false, 0}}) {
        SCOPED_TRACE(c.with_callbacks ? "with callbacks" : "without callbacks");
        Probe first, second;
        Calls calls;
        auto seq = tweens().sequence();
        seq.append(piece(first, 0.5f).on_complete(calls.add("piece")))
            .append_callback(calls.add("callback"))
            .append(piece(second, 0.5f));
        seq.on_complete(calls.add("sequence"));
        // At 0.1 s the first piece is part way and the second has not begun, so complete() has to
        // carry both to their ends.
        run_frames(6);
        seq.complete(c.with_callbacks);
        EXPECT_EQ(first.value, 1.0f);
        EXPECT_EQ(second.value, 1.0f);
        // The flag decides for the whole sequence: true runs the piece's completion, the timeline
        // callback and the sequence's own completion, false runs none of the three.
        EXPECT_EQ(static_cast<int>(calls.names.size()), c.callbacks);
        EXPECT_FALSE(seq.is_active());
    }
}

TEST_F(SequenceTest, OnlyUnstartedSequencesTakeOnlyUnstartedLoosePieces) {
    // Refusals show up as warnings, so the capture is made before the first call that may log one.
    cv::log::Capture log;
    Probe p, q, r;
    auto seq = tweens().sequence();
    cv::Tween loose = piece(p, 0.5f);
    seq.append(loose);
    auto other = tweens().sequence();
    other.append(loose);  // already a piece of seq
    EXPECT_TRUE(log.contains("a piece of another", cv::log::Level::Warning));
    cv::Tween running = piece(q, 0.5f);
    // A single frame is enough to start both seq and the loose tween, after which neither can be
    // put together with the other.
    run_frames(1);
    seq.append(running);  // seq has started, and so has running
    EXPECT_TRUE(log.contains("has started", cv::log::Level::Warning));
    // The refused piece left the length alone. Had it been appended, the duration would be 1.0.
    EXPECT_NEAR(seq.duration(), 0.5f, 1e-6f);
    auto fresh = tweens().sequence();
    fresh.append(piece(r, 0.25f).set_loops(-1)).append(fresh);
    EXPECT_TRUE(log.contains("infinite loops inside a sequence play once", cv::log::Level::Warning));
    EXPECT_TRUE(log.contains("was given itself", cv::log::Level::Warning));
    // The endless piece counts as one pass of 0.25 s, and appending the sequence to itself adds
    // nothing.
    EXPECT_NEAR(fresh.duration(), 0.25f, 1e-6f);
    // Pieces are driven by their sequence: controlling one says so.
    loose.pause();
    EXPECT_TRUE(log.contains("pauses with its sequence", cv::log::Level::Warning));
    // Together with the earlier frame this makes 0.5 s. The loose piece still arrives on time, so
    // the pause had no effect on it.
    run_frames(29);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(r.value, 1.0f);
}

TEST_F(SequenceTest, AKilledPieceLeavesTheRestOfTheSequence) {
    Probe first, second;
    auto seq = tweens().sequence();
    cv::Tween a = piece(first, 0.5f);
    seq.append(a).join(piece(second, 0.5f));
    run_frames(6);
    a.kill();
    const float left_at = first.value;
    // Frame 36 is past the sequence's 0.5 s. The killed piece stays at the value it had, while the
    // other one ends and lets the sequence complete.
    run_frames(30);
    EXPECT_EQ(first.value, left_at);
    EXPECT_EQ(second.value, 1.0f);
    EXPECT_FALSE(seq.is_active());
}

TEST_F(SequenceTest, APieceMayKillItsSequenceFromACallback) {
    Probe first, second;
    Calls calls;
    auto seq = tweens().sequence();
    // Both end on the same frame; the first's completion stops the sequence before the second moves.
    seq.append(piece(first, 0.25f).on_complete([&] { seq.kill(); })).join(piece(second, 0.25f));
    seq.append_callback(calls.add("never"));
    seq.on_kill(calls.add("sequence killed"));
    // One frame short of the shared end at frame 15, to record where the second piece stands
    // before the callback kills the sequence.
    run_frames(14);
    const float second_before = second.value;
    run_frames(1);
    EXPECT_EQ(first.value, 1.0f);
    EXPECT_EQ(second.value, second_before);
    EXPECT_FALSE(seq.is_active());
    // Extra frames give a late callback the chance to show up. Only on_kill may have run, not the
    // callback appended at the end.
    run_frames(10);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"sequence killed"}));
}

}  // namespace
}  // namespace tween_test
