// Control of running tweens: kill, complete, pause, play, restart, by target; stale handles;
// tweens whose objects are destroyed; callbacks that kill or make tweens; the facade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

// One way of ending a tween, run by the first test. A negative value means the call must leave the
// probe where it was, since 0 -> 1 never goes below 0.
struct EndCase {
    const char* name;
    void (*end)(cv::Tween&);
    float value;  // after the call, from 0 -> 1 a quarter of the way through
    // The callbacks the call must run, in this order and once each. Those missing from the list
    // must not run at all.
    std::vector<std::string> calls;
};

// Each case gets a fresh tween a quarter of the way through, ends it in its own way, then checks
// the value, the callbacks and that five more frames add nothing. Completing always ends in the
// kill callback too, because these tweens keep the default auto-kill. complete(false) still jumps
// to the end value but runs only the kill callback.
TEST_F(TweenTest, KillAndCompleteEndATweenWithOrWithoutItsCallbacks) {
    const EndCase cases[] = {
        {"kill", [](cv::Tween& t) { t.kill(); }, -1.0f, {"kill"}},
        {"kill after completing",
         [](cv::Tween& t) { t.kill(true); },
         1.0f,
         {"update", "step", "complete", "kill"}},
        {"complete", [](cv::Tween& t) { t.complete(); }, 1.0f, {"update", "step", "complete", "kill"}},
        {"complete without callbacks", [](cv::Tween& t) { t.complete(false); }, 1.0f, {"kill"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        Calls calls;
        cv::Tween t = tweens().value_float(0.0f, 1.0f, 1.0f, p.setter()).set_ease(cv::Ease::Linear);
        // 15 frames of 1/60 s are 0.25 s of a 1 s linear tween, so the value is about 0.25 when
        // the end call comes.
        run_frames(15);
        const float before = p.value;
        // Added only after the 15 frames. Attached at creation, the update callback would have put
        // 15 names in the list before the call under test.
        t.on_update(calls.add("update"))
            .on_step_complete(calls.add("step"))
            .on_complete(calls.add("complete"))
            .on_kill(calls.add("kill"));
        c.end(t);
        // Compared exactly: a completed tween must land on 1 itself, and a killed one must keep
        // the very float it wrote last.
        EXPECT_EQ(p.value, c.value < 0.0f ? before : c.value);
        EXPECT_EQ(calls.names, c.calls);
        EXPECT_FALSE(t.is_active());
        const int writes = p.writes;
        run_frames(5);
        EXPECT_EQ(p.writes, writes);  // nothing runs after the end
        EXPECT_EQ(calls.names, c.calls);
    }
}

// The tween is still in its 5 s delay and no frame has run, so complete() must do the whole start:
// read 3 through the getter, add the relative 1, run on_start once and write 4. If the start were
// not read first, the result would be counted from something other than 3.
TEST_F(TweenTest, CompletingAnUnstartedTweenReadsItsStartFirst) {
    Probe p;
    p.value = 3.0f;
    Calls calls;
    cv::Tween t = tweens()
                      .to_float(p.getter(), p.setter(), 1.0f, 1.0f)
                      .set_delay(5.0f)
                      .set_relative()
                      .on_start(calls.add("start"));
    t.complete();
    EXPECT_EQ(p.value, 4.0f);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"start"}));
}

// Endless loops have no last loop to jump to, so complete() ends the current one. Loops last 30
// frames; after 40 the second is 10 frames old and heading back, and its end is 0. The first step
// comes from frame 30, the second from complete() itself.
TEST_F(TweenTest, CompletingInfiniteLoopsFinishesTheLoopUnderWay) {
    Probe p;
    Calls calls;
    cv::Tween t = tweens()
                      .value_float(0.0f, 1.0f, 0.5f, p.setter())
                      .set_loops(-1, cv::LoopType::Yoyo)
                      .on_step_complete(calls.add("step"))
                      .on_complete(calls.add("complete"));
    run_frames(40);  // in the second loop, on the way back
    t.complete();
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"step", "step", "complete"}));
    EXPECT_FALSE(t.is_active());
}

// Pausing keeps the tween alive but stops its clock. 15 frames give 0.25, the 100 paused frames
// count for nothing, and 15 more give 0.5. If paused time were made up on play(), the tween would
// be over by then. The last 30 frames finish the second.
TEST_F(TweenTest, PausedTweensHoldStillUntilPlayed) {
    Probe p;
    cv::Tween t = tweens().value_float(0.0f, 1.0f, 1.0f, p.setter()).set_ease(cv::Ease::Linear);
    run_frames(15);
    t.pause();
    EXPECT_TRUE(t.is_active());
    EXPECT_FALSE(t.is_playing());
    const int writes = p.writes;
    run_frames(100);
    EXPECT_EQ(p.writes, writes);
    t.play();
    run_frames(15);
    EXPECT_NEAR(p.value, 0.5f, 1e-4f);
    run_frames(30);
    EXPECT_FALSE(t.is_active());
}

// A delayed call of 0.5 s needs 30 running frames. The 60 paused ones must not count, so after
// play() it is silent for 29 frames and fires on the next.
TEST_F(TweenTest, PausedDelaysWaitToo) {
    int fired = 0;
    cv::Tween call = tweens().delayed_call(0.5f, [&] { ++fired; });
    call.pause();
    run_frames(60);
    EXPECT_EQ(fired, 0);
    call.play();
    run_frames(29);
    EXPECT_EQ(fired, 0);
    run_frames(1);
    EXPECT_EQ(fired, 1);
}

// One run takes 45 frames: 15 of delay and 30 of movement from 2 to 4. Auto-kill is off so that
// the finished tween can be restarted, and it then has to be killed by hand.
TEST_F(TweenTest, RestartGoesBackToTheStartAndItsDelay) {
    Probe p;
    p.value = 2.0f;
    Calls calls;
    cv::Tween t = tweens()
                      .to_float(p.getter(), p.setter(), 4.0f, 0.5f)
                      .set_ease(cv::Ease::Linear)
                      .set_delay(0.25f)
                      .set_auto_kill(false)
                      .on_complete(calls.add("complete"));
    run_frames(45);
    EXPECT_TRUE(t.is_complete());
    EXPECT_TRUE(t.is_active());  // auto-kill off: it stays
    EXPECT_EQ(p.value, 4.0f);
    // Idle frames after completion. They must not run on_complete again, which the count of 2
    // further down would reveal.
    run_frames(10);
    t.restart();
    // The getter would return 4 by now. Reading the start again would give a tween from 4 to 4, so
    // the start read on the first run has to be kept.
    EXPECT_EQ(p.value, 2.0f);  // the start it read the first time
    EXPECT_TRUE(t.is_playing());
    run_frames(15);
    EXPECT_NEAR(p.value, 2.0f, 1e-5f);  // in the delay again, just out of it
    run_frames(15);
    EXPECT_NEAR(p.value, 3.0f, 1e-4f);
    // 15 + 15 + 15 frames since restart() make up the delay and the whole 0.5 s, so this run
    // completes as well.
    run_frames(15);
    EXPECT_EQ(calls.count("complete"), 2);
    // Passing false skips the delay: 15 frames are then 0.25 s of movement, half of 2 -> 4. With
    // the delay the value would still be 2.
    t.restart(false);
    run_frames(15);
    EXPECT_NEAR(p.value, 3.0f, 1e-4f);  // no delay this time
    t.kill();
    EXPECT_FALSE(t.is_active());
}

// The target is compared by address. Moves and scales made from a transform count under that
// transform, while the value tween is set to the object itself, so calls for &a.transform() leave
// it alone and only kill_target(&a) ends it.
TEST_F(TweenTest, ByTargetReachesEveryStandaloneTweenOfThatTarget) {
    cv::SceneObject& a = object("a");
    cv::SceneObject& b = object("b");
    Calls calls;
    tweens().move_local(a.transform(), {1.0f, 0.0f, 0.0f}, 1.0f).on_kill(calls.add("a move"));
    tweens().scale_uniform(a.transform(), 2.0f, 1.0f).on_kill(calls.add("a scale"));
    tweens().move_local(b.transform(), {0.0f, 1.0f, 0.0f}, 1.0f).on_kill(calls.add("b move"));
    Probe p;
    tweens().value_float(0.0f, 1.0f, 1.0f, p.setter()).set_target(&a).on_kill(calls.add("a value"));
    // A piece of a sequence is reached through its sequence only.
    auto seq = tweens().sequence();
    seq.append(tweens().rotate_local(a.transform(), {0.0f, 90.0f, 0.0f}, 1.0f));
    // 6 frames are 0.1 s of these 1 s tweens. After the pause b runs on to 0.2 s while a stays at
    // 0.1 s, which the two position checks compare.
    run_frames(6);

    // The move and the scale. The value tween has another target, and the rotation belongs to the
    // sequence, so neither is counted.
    EXPECT_EQ(tweens().count_target(&a.transform()), 2);
    EXPECT_EQ(tweens().pause_target(&a.transform()), 2);
    run_frames(6);
    EXPECT_NEAR(b.transform().local_position().y, cv::ease(cv::kDefaultEase, 0.2f), 1e-4f);
    EXPECT_NEAR(a.transform().local_position().x, cv::ease(cv::kDefaultEase, 0.1f), 1e-4f);
    EXPECT_EQ(tweens().play_target(&a.transform()), 2);
    // False leaves out the completion callbacks, yet both tweens still go to their end values and
    // run on_kill, in the order they were made.
    EXPECT_EQ(tweens().complete_target(&a.transform(), false), 2);
    EXPECT_EQ(a.transform().local_position(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(a.transform().local_scale(), glm::vec3(2.0f));
    EXPECT_EQ(calls.names, (std::vector<std::string>{"a move", "a scale"}));
    EXPECT_EQ(tweens().kill_target(&b.transform()), 1);
    EXPECT_EQ(tweens().kill_target(&a), 1);
    // Null matches no tween, not even ones without a target such as the sequence made above.
    EXPECT_EQ(tweens().kill_target(nullptr), 0);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"a move", "a scale", "b move", "a value"}));
    EXPECT_TRUE(seq.is_active());
}

// A handle to a killed tween must not act on whatever tween occupies the record later, so every
// call through it is ignored, chained setters included. The new tween is checked afterwards for
// damage: still playing, and at 1 after its 60 frames.
TEST_F(TweenTest, StaleHandlesDoNothing) {
    Probe first, second;
    cv::Tween old = tweens().value_float(0.0f, 1.0f, 1.0f, first.setter());
    old.kill();
    // The new tween reuses the killed one's record.
    cv::Tween fresh = tweens().value_float(0.0f, 1.0f, 1.0f, second.setter());
    // valid() only tells that the handle was once given a tween; is_active() tells whether that
    // tween still lives. A killed tween's handle is therefore valid but not active.
    EXPECT_TRUE(old.valid());
    EXPECT_FALSE(old.is_active());
    EXPECT_FALSE(old == fresh);
    old.kill();
    old.complete();
    old.pause();
    old.restart();
    old.set_ease(cv::Ease::InBack).set_loops(3).on_complete([] {
        FAIL() << "a stale handle reached a tween";
    });
    // Asking a stale handle gives 0, not the 1 s of the tween now in the record.
    EXPECT_EQ(old.duration(), 0.0f);
    EXPECT_TRUE(fresh.is_playing());
    run_frames(60);
    EXPECT_EQ(second.value, 1.0f);
    EXPECT_FALSE(fresh.is_active());

    // A default-made handle never had a tween, so here even valid() is false. Its calls and setter
    // chains must do nothing as well.
    cv::Tween empty;
    EXPECT_FALSE(empty.valid());
    empty.kill();
    empty.set_delay(1.0f).on_kill([] {});
    EXPECT_FALSE(empty.is_active());
}

// A plain TEST with its own engine, because the fixture's engine lives until the test is over. The
// handles are declared outside the block so that they are still there when the engine and its
// manager are gone.
TEST(TweenManagerLifetime, HandlesOutliveTheirEngine) {
    cv::Tween t;
    cv::Sequence s;
    {
        cv::Engine engine;
        auto& tweens = engine.add_module<cv::TweenManager>();
        // Declared after the engine, so destroyed before it. The setter points at this probe,
        // which means tearing the engine down must not write to the tween.
        Probe p;
        t = tweens.value_float(0.0f, 1.0f, 1.0f, p.setter());
        s = tweens.sequence();
        engine.frame(kFrame);
        EXPECT_TRUE(t.is_active());
    }
    EXPECT_FALSE(t.is_active());
    t.kill();
    t.complete();
    // Building on a dead sequence with a dead tween must also do nothing, as there is no manager
    // left to hold the result.
    s.append(t).append_interval(1.0f);
    EXPECT_FALSE(s.is_active());
}

// The target's object is destroyed: the tween stops before its next write and none of its
// callbacks run (they would reach the destroyed object), wherever in the frame that happens.
TEST_F(TweenTest, TweensOfDestroyedObjectsAreKilledBeforeTheyWrite) {
    struct Case {
        const char* name;
        bool in_late_update;  // else in the update, before the tween pass
    };
    for (const Case c :
         {Case{"destroyed in an update", false}, Case{"destroyed after the tween pass", true}}) {
        SCOPED_TRACE(c.name);
        cv::SceneObject& target = object("target");
        // The hook sits on the object it will destroy. It chooses the moment in the frame, and its
        // lifetime is what the value tween is linked to.
        auto& hook = target.add_component<Hook>();
        Probe linked;
        Calls calls;
        cv::Tween move = tweens()
                             .move_local(target.transform(), {3.0f, 0.0f, 0.0f}, 1.0f)
                             .on_kill(calls.add("move killed"));
        // The value tween writes to a probe and has no connection with the object but the link,
        // whereas the move is tied to it through its transform.
        cv::Tween value = tweens()
                              .value_float(0.0f, 1.0f, 1.0f, linked.setter())
                              .set_link(hook.lifetime())
                              .on_update(calls.add("value update"))
                              .on_complete(calls.add("value complete"))
                              .on_kill(calls.add("value killed"));
        auto sequence = tweens().sequence();
        sequence.append(tweens().scale_uniform(target.transform(), 2.0f, 1.0f))
            .on_kill(calls.add("sequence killed"));
        run_frames(10);
        // The count and the cleared list mark the state before the destroying frame, so that later
        // checks see only what happens from then on.
        const int writes = linked.writes;
        calls.names.clear();
        // The hook destroys its own object while running. This relies on the memory being kept
        // until the end of the frame.
        auto destroy = [this, &target] { scene().destroy(target); };
        if (c.in_late_update) {
            hook.on_late_update = destroy;
        } else {
            hook.on_update = destroy;
        }
        run_frames(3);  // the object's memory is freed at the end of the first of these frames
        EXPECT_FALSE(move.is_active());
        EXPECT_FALSE(value.is_active());
        // Update hooks run before the tween pass, so destroying there leaves no write in that
        // frame. Late update comes after the pass, so one write and one update callback have
        // already happened.
        EXPECT_EQ(linked.writes, writes + (c.in_late_update ? 1 : 0));
        // The sequence itself lives on; only its piece on the object went.
        EXPECT_TRUE(sequence.is_active());
        // Only what ran before the destruction.
        const std::vector<std::string> before_destruction =
            c.in_late_update ? std::vector<std::string>{"value update"} : std::vector<std::string>{};
        EXPECT_EQ(calls.names, before_destruction);
        // Ends the surviving sequence before the next case. Its kill callback holds a pointer to
        // this round's Calls, which goes away here.
        tweens().kill_all();
    }
}

// The lifetime is taken while the object exists and is already over when the tween is linked to
// it. With duration 0 a live tween would write on its first update, so two frames are enough to
// show that this one does not.
TEST_F(TweenTest, ATweenMadeForAnAlreadyDestroyedObjectNeverWrites) {
    cv::SceneObject& target = object("target");
    Probe p;
    cv::Lifetime life = target.lifetime();
    scene().destroy(target);
    tweens().value_float(0.0f, 1.0f, 0.0f, p.setter()).set_link(life);
    run_frames(2);
    EXPECT_EQ(p.writes, 0);
}

// Covers changes to the set of tweens while the manager is walking it: killing a later one,
// killing the running one, adding enough to make the pool grow, and killing all. The write counts
// show which tweens ran in which frame.
TEST_F(TweenTest, CallbacksMayKillAndMakeTweensSafely) {
    Probe a, b, c, made;
    Calls calls;
    std::vector<cv::Tween> burst;
    cv::Tween tb;
    // a's update kills b, which comes later in the same pass.
    cv::Tween ta = tweens().value_float(0.0f, 1.0f, 1.0f, a.setter()).on_update([&] {
        // On frame 3 a is updated before b, so b dies before its third write. That is why b.writes
        // is 2 below.
        if (a.writes == 3) tb.kill();
    });
    tb = tweens().value_float(0.0f, 1.0f, 1.0f, b.setter()).on_kill(calls.add("b killed"));
    // c kills itself from its update, then makes a burst big enough to grow the pool while it
    // is being walked.
    cv::Tween tc;
    tc = tweens()
             .value_float(0.0f, 1.0f, 1.0f, c.setter())
             .on_complete(calls.add("c complete"))
             .on_update([&] {
                 if (c.writes != 2) return;
                 // The callback goes on after killing its own tween and still uses its captures.
                 // They must therefore outlive the kill, and stay usable while the new tweens
                 // enlarge the pool.
                 tc.kill();
                 for (int i = 0; i < 2000; ++i)
                     burst.push_back(tweens().value_float(0.0f, 1.0f, 0.1f, made.setter()));
             });
    run_frames(2);
    EXPECT_EQ(made.writes, 0);  // made inside the pass: they wait for the next one
    EXPECT_GE(tweens().pool_capacity(), 2000u);
    run_frames(1);
    EXPECT_EQ(b.writes, 2);
    EXPECT_EQ(made.writes, 2000);
    EXPECT_FALSE(tb.is_active());
    EXPECT_FALSE(tc.is_active());
    EXPECT_EQ(calls.names, (std::vector<std::string>{"b killed"}));
    // A callback that kills every tween, itself included, while the pass walks them.
    burst.front().on_update([&] { tweens().kill_all(); });
    run_frames(1);
    // 2000 writes from the frame before and one more: the first of the burst writes, then its
    // callback kills the others before their turn.
    EXPECT_EQ(made.writes, 2001);
    EXPECT_EQ(tweens().active_count(), 0u);
    EXPECT_FALSE(ta.is_active());
}

// The shot-cost tween: its own setter stops it once the value passes a limit.
TEST_F(TweenTest, ASetterMayKillItsOwnTween) {
    float exhaustion = 0.0f;
    Calls calls;
    cv::Tween cost;
    // The handle is declared first and assigned here because the setter captures it by reference.
    // The setter does not run before the first frame, when the handle is already filled in.
    cost = tweens()
               .value_float(0.0f, 10.0f, 1.0f,
                            [&](float v) {
                                exhaustion = v;
                                if (v >= 5.0f) cost.kill();
                            })
               .set_ease(cv::Ease::Linear)
               .on_update(calls.add("update"))
               .on_complete(calls.add("complete"))
               .on_kill(calls.add("kill"));
    run_frames(60);
    EXPECT_FALSE(cost.is_active());
    EXPECT_GE(exhaustion, 5.0f);
    EXPECT_LT(exhaustion, 5.0f + 10.0f / 60.0f + 1e-4f);  // at most one update past the limit
    // The value grows by 10/60 a frame and gets to 5 on frame 30, where the setter kills the
    // tween. Only the 29 frames before it reach on_update.
    EXPECT_EQ(calls.count("update"), 29);  // the killing update runs no callback after the write
    EXPECT_EQ(calls.count("complete"), 0);
    EXPECT_EQ(calls.count("kill"), 1);
}

// First a chain in which each completion makes the next tween, then a tween that restarts itself.
// Both change tweens from inside on_complete, when the finishing tween is about to be killed.
TEST_F(TweenTest, OnCompleteCanChainTheNextTweenOrRestartItself) {
    cv::SceneObject& button = object("button");
    Calls calls;
    // The button spring: down, then up, then back, each started by the one before.
    tweens().scale_uniform(button.transform(), 0.96f, 0.2f).set_ease(cv::Ease::InFlash).on_complete([&] {
        calls.names.push_back("down");
        tweens().scale_uniform(button.transform(), 1.02f, 0.1f).set_ease(cv::Ease::OutFlash).on_complete([&] {
            calls.names.push_back("up");
            tweens()
                .scale_uniform(button.transform(), 1.0f, 0.1f)
                .set_ease(cv::Ease::InFlash)
                .on_complete(calls.add("back"));
        });
    });
    run_frames(12);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"down"}));
    // The default flash falls part of the way back: 0.96 + 0.04 * (1 - 0.089).
    EXPECT_NEAR(button.transform().local_scale().x, 1.0f - 0.04f * cv::ease(cv::Ease::InFlash, 1.0f), 1e-5f);
    run_frames(13);  // each next tween starts on the frame after its parent completes
    EXPECT_EQ(calls.names, (std::vector<std::string>{"down", "up", "back"}));

    Probe p;
    int rounds = 0;
    cv::Tween again;
    // restart() within on_complete must win over auto-kill. Rounds 1 and 2 restart, round 3 does
    // not and is killed. Each takes 6 frames, so 30 frames would leave room for more rounds if it
    // went on.
    again = tweens().value_float(0.0f, 1.0f, 0.1f, p.setter()).on_complete([&] {
        if (++rounds < 3) again.restart();
    });
    run_frames(30);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(again.is_active());
}

// The running callback is swapped for another one. The new one takes over from the next update,
// not in the same one, so three frames give "first" once and "second" twice.
TEST_F(TweenTest, CallbacksMayReplaceThemselves) {
    Probe p;
    Calls calls;
    cv::Tween t;
    t = tweens().value_float(0.0f, 1.0f, 1.0f, p.setter()).on_update([&] {
        calls.names.push_back("first");
        t.on_update(calls.add("second"));
    });
    run_frames(3);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"first", "second", "second"}));
}

// Ten rounds of 200 tweens, each lasting 3 frames, with 4 frames run so that a round is over
// before the next begins. At most 200 live at once; without reuse the 2000 tweens could not fit in
// a capacity of 256.
TEST_F(TweenTest, RecordsAreReusedSoThePoolStopsGrowing) {
    Probe p;
    for (int i = 0; i < 10; ++i) {
        for (int k = 0; k < 200; ++k) tweens().value_float(0.0f, 1.0f, 0.05f, p.setter());
        run_frames(4);
    }
    EXPECT_EQ(tweens().active_count(), 0u);
    EXPECT_EQ(tweens().pool_capacity(), 256u);
}

// Uses no fixture, since the fixture adds a manager at once and this test needs an engine that has
// none yet. The first facade call must add it, and later calls must find the same one.
TEST(TweenFacade, UsesTheCurrentEnginesManagerAndAddsOneIfNeeded) {
    cv::log::Capture log;
    {
        cv::Engine engine;
        EXPECT_EQ(engine.module<cv::TweenManager>(), nullptr);
        Probe p;
        cv::Tween t = cv::tween::value_float(0.0f, 1.0f, 0.5f, p.setter()).set_ease(cv::Ease::Linear);
        auto* manager = engine.module<cv::TweenManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(t.is_playing());
        EXPECT_EQ(cv::tween::manager(), manager);
        cv::SceneObject& o = engine.scene().create_object("o");
        // Two tweens on different axes of one transform. Each must leave the other's axis alone
        // for both end positions to hold after 30 frames.
        cv::tween::move_local_y(o.transform(), 2.0f, 0.5f).set_ease(cv::Ease::Linear);
        cv::tween::move_x(o.transform(), -2.0f, 0.5f).set_ease(cv::Ease::Linear);
        int fired = 0;
        cv::tween::delayed_call(
            0.25f, [&] { ++fired; }, true);
        EXPECT_TRUE(cv::tween::is_tweening(&o.transform()));
        for (int i = 0; i < 30; ++i) engine.frame(kFrame);
        EXPECT_EQ(p.value, 1.0f);
        EXPECT_EQ(fired, 1);
        EXPECT_NEAR(o.transform().local_position().x, -2.0f, 1e-6f);
        EXPECT_NEAR(o.transform().local_position().y, 2.0f, 1e-6f);
        EXPECT_FALSE(cv::tween::is_tweening(&o.transform()));
        // Both moves are finished and gone, so the kill by target finds only this scale and
        // returns 1.
        cv::tween::scale(o.transform(), glm::vec3(3.0f), 1.0f);
        EXPECT_EQ(cv::tween::kill(&o.transform()), 1);
    }
    EXPECT_EQ(log.count(cv::log::Level::Error), 0u);
    // Without an engine: an error line and an empty handle.
    Probe p;
    cv::Tween none = cv::tween::value_float(0.0f, 1.0f, 1.0f, p.setter());
    EXPECT_FALSE(none.valid());
    // Without an engine kill() simply reports that nothing was killed.
    EXPECT_EQ(cv::tween::kill(&p), 0);
    EXPECT_TRUE(log.contains("no engine is running", cv::log::Level::Error));
}

}  // namespace
}  // namespace tween_test
