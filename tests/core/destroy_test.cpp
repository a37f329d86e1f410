// Immediate destruction: hook order, references that read empty at once, memory kept to the end
// of the frame, and destruction from inside hooks, routines and event handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace core_test {
namespace {

using Lines = std::vector<std::string>;

// Has no hooks of its own, so finding or destroying one adds nothing to the trace.
class Marker : public cv::Component {};

// Adds nothing to CoreTest but a suite name; each test still gets its own engine and empty traces.
class DestroyTest : public CoreTest {};

TEST_F(DestroyTest, DisablesThenDestroysTheWholeSubtree) {
    Probe& p = probe_object("P");
    Probe& c = probe_object("C", &p.object());
    probe_object("G", &c.object());
    Probe& off = probe_object("off", &p.object());
    // This records off.disable now, before the trace is cleared. Destroying the tree must
    // therefore not disable it a second time, but it has woken and so still gets its destroy hook.
    off.set_enabled(false);
    trace_.clear();

    // Two passes over the tree, parents first: every enabled probe is disabled before the first
    // destroy hook runs, so a disable hook never sees a relative that already had its destroy
    // hook.
    scene().destroy(p.object());
    EXPECT_EQ(trace_.lines(), (Lines{"P.disable", "C.disable", "G.disable", "P.destroy", "C.destroy",
                                     "G.destroy", "off.destroy"}));
}

TEST_F(DestroyTest, NeverWokenComponentsGetNoDestroyHook) {
    cv::SceneObject& o = scene().create_object("o");
    // Must come before the probe is added: on an inactive object the probe does not wake, which is
    // the state under test.
    o.set_active(false);
    o.add_component<Probe>(trace_, "asleep");
    scene().destroy(o);
    EXPECT_TRUE(trace_.lines().empty());
}

TEST_F(DestroyTest, ReferencesReadEmptyAtOnce) {
    Probe& p = probe_object("P");
    p.object().add_component<Marker>();
    cv::SceneObject& child = scene().create_object("child", &p.object());
    child.set_tag("Kid");
    const cv::WeakRef<cv::SceneObject> object_ref = p.object().weak_ref();
    const cv::WeakRef<Probe> probe_ref = p.weak_ref<Probe>();
    const cv::WeakRef<cv::SceneObject> child_ref = child.weak_ref();
    const cv::Lifetime life = p.lifetime();
    const cv::Lifetime object_life = p.object().lifetime();
    // Shows that the lookup works beforehand, so the null result after the destruction means
    // something.
    ASSERT_EQ(scene().find_first<Marker>(), p.get_component<Marker>());
    ASSERT_TRUE(object_ref && probe_ref && child_ref);

    scene().destroy(p.object());
    EXPECT_FALSE(object_ref);
    EXPECT_FALSE(probe_ref);
    EXPECT_EQ(probe_ref.get(), nullptr);
    EXPECT_FALSE(child_ref) << "children die with their parent";
    EXPECT_TRUE(life.expired());
    EXPECT_TRUE(object_life.expired());
    // Reading p and child here is allowed because no frame has run since the destruction, so their
    // memory is still there.
    EXPECT_TRUE(p.destroyed());
    EXPECT_TRUE(child.destroyed());
    EXPECT_EQ(scene().find_first<Marker>(), nullptr);
    EXPECT_EQ(scene().find_first<Probe>(), nullptr);
    EXPECT_TRUE(scene().find_all<Marker>(true).empty());
    EXPECT_EQ(scene().find_object("P"), nullptr);
    EXPECT_EQ(scene().find_object("child"), nullptr);
    EXPECT_EQ(scene().find_object_with_tag("Kid"), nullptr);
    EXPECT_EQ(scene().root_count(), 0u);
    EXPECT_FALSE(p.is_active_and_enabled());
}

TEST_F(DestroyTest, DestroyedComponentLeavesItsObject) {
    Probe& p = probe_object("P");
    Marker& m = p.object().add_component<Marker>();
    const cv::WeakRef<Marker> ref = m.weak_ref<Marker>();
    // Destroys one component only. The object and its probe stay, which is why the component count
    // below is 1 and not 0.
    scene().destroy(m);
    EXPECT_FALSE(ref);
    EXPECT_EQ(p.get_component<Marker>(), nullptr);
    EXPECT_EQ(scene().find_first<Marker>(), nullptr);
    EXPECT_EQ(p.object().component_count(), 1u);
    EXPECT_FALSE(p.destroyed());
    scene().destroy(m);  // twice is harmless
    scene().destroy(p);
    EXPECT_EQ(p.object().component_count(), 0u);
    EXPECT_FALSE(p.object().destroyed());
    // No frame ran, so there is no start line; each of the other hooks appears once despite the
    // repeated destroy calls.
    EXPECT_EQ(trace_.only("P."), (Lines{"P.awake", "P.enable", "P.disable", "P.destroy"}));
}

TEST_F(DestroyTest, MemoryIsKeptUntilTheFrameEnds) {
    // Counts C++ destructor calls, not on_destroy hooks: the hooks run at once, while the
    // destructors wait for the end of a frame.
    int destructed = 0;
    cv::SceneObject& o = scene().create_object("o");
    o.add_component<Probe>(trace_, "A", &destructed);
    scene().create_object("kid", &o).add_component<Probe>(trace_, "K", &destructed);
    Probe& lone = scene().create_object("lone").add_component<Probe>(trace_, "L", &destructed);
    run_frames(1);
    scene().destroy(o);
    scene().destroy(lone);
    // Both destroy calls were made between frames, and that alone frees nothing. The next frame's
    // end releases all three probes: A, its child's K, and L.
    EXPECT_EQ(destructed, 0);
    run_frames(1);
    EXPECT_EQ(destructed, 3);
}

TEST_F(DestroyTest, DestroyedBeforeStartNeverStarts) {
    Probe& a = probe_object("A");
    Probe& b = probe_object("B");
    Probe& c = probe_object("C");
    // A goes with its whole object and B as a single component; both were already waiting for
    // their first start.
    scene().destroy(a.object());
    scene().destroy(b);
    // C's start destroys D, which was queued for the same pass.
    Probe& d = probe_object("D");
    // D was created after C, so it is still waiting when C's start runs. The pass must skip it
    // although it was alive when the pass began.
    c.when(HookId::Start, [&](Probe&) { scene().destroy(d.object()); });
    run_frames(2);
    EXPECT_EQ(calls("A", HookId::Start), 0);
    EXPECT_EQ(calls("B", HookId::Start), 0);
    EXPECT_EQ(calls("D", HookId::Start), 0);
    EXPECT_EQ(calls("D", HookId::Destroy), 1);
    EXPECT_EQ(c.count(HookId::Update), 2);
}

TEST_F(DestroyTest, QueuedForStartAndFreedBeforeTheNextStartPass) {
    // Added in update (queued for the next frame's start), destroyed in late update; its memory
    // goes at the end of this frame, before the start pass that had it queued.
    Probe& host = probe_object("host");
    int destructed = 0;
    // Runs in the first frame only, because it removes itself at the end; otherwise each frame
    // would create another probe.
    host.when(HookId::Update, [&](Probe& self) {
        Probe& fresh = scene().create_object("fresh").add_component<Probe>(trace_, "F", &destructed);
        // `fresh` is itself a reference, so the capture refers to the probe and stays usable after
        // the update action has returned.
        self.when(HookId::LateUpdate, [&fresh, this](Probe& me) {
            scene().destroy(fresh.object());
            // Without this the action would run again next frame and touch `fresh` after its
            // memory is gone.
            me.clear_actions();
        });
        self.when(HookId::Update, nullptr);
    });
    // Frame 1 creates and destroys the probe, frame 2 has the start pass that must not reach the
    // freed memory, and frame 3 shows that the loop carries on.
    run_frames(3);
    EXPECT_EQ(destructed, 1);
    EXPECT_EQ(calls("F", HookId::Start), 0);
    EXPECT_EQ(calls("F", HookId::Destroy), 1);
    EXPECT_EQ(host.count(HookId::Update), 3);
}

TEST_F(DestroyTest, ObjectCreatedUnderADestroyedParentIsBornDestroyed) {
    cv::log::Capture capture;
    cv::SceneObject& parent = scene().create_object("parent");
    scene().destroy(parent);
    // Spawning under it later in the same frame: nothing may wake, join a list or outlive it.
    cv::SceneObject& orphan = scene().create_object("orphan", &parent);
    orphan.add_component<Probe>(trace_, "O");
    const cv::Template t{"t", [&](cv::SceneObject& root) { root.add_component<Probe>(trace_, "T"); }};
    cv::SceneObject& copy = scene().instantiate(t, &parent);
    // These checks come before the frames below, because the orphan and the copy are freed when a
    // frame ends.
    EXPECT_TRUE(orphan.destroyed());
    EXPECT_TRUE(copy.destroyed());
    // A weak reference taken from an object that was born destroyed is empty from the start.
    EXPECT_FALSE(orphan.weak_ref());
    EXPECT_TRUE(capture.contains("destroyed", cv::log::Level::Error));
    run_frames(3);
    // Neither probe woke, so not even a destroy line is expected.
    EXPECT_TRUE(trace_.lines().empty());
    EXPECT_EQ(scene().listed(cv::FrameHook::Update), 0u);
}

TEST_F(DestroyTest, MovingUnderADestroyedParentIsRefused) {
    cv::log::Capture capture;
    cv::SceneObject& parent = scene().create_object("parent");
    Probe& p = probe_object("P");
    scene().destroy(parent);
    // The move is refused and logged, not carried out: the object keeps its old place, here a root
    // with no parent.
    p.object().set_parent(&parent);
    EXPECT_EQ(p.object().parent(), nullptr);
    EXPECT_TRUE(capture.contains("destroyed", cv::log::Level::Error));
    run_frames(2);
    EXPECT_EQ(p.count(HookId::Update), 2) << "it stays where it was and keeps running";
}

// Counts resumptions after a wait, so a count of zero means no frame ever brought the routine
// back. It has no end of its own and stops only when its owner goes.
cv::Routine counts_frames(int& resumed) {
    for (;;) {
        co_await cv::NextFrame{};
        ++resumed;
    }
}

TEST_F(DestroyTest, RoutineStartedInOnDestroyNeverRuns) {
    cv::log::Capture capture;
    int resumed = 0;
    // Starts as true so that the false expected below can only come from the hook having run and
    // got an invalid handle.
    bool started = true;
    Probe& p = probe_object("P");
    p.when(HookId::Destroy,
           [&](Probe& self) { started = self.start_routine(counts_frames(resumed)).valid(); });
    Probe& q = probe_object("Q");
    // The same attempt when only the component is destroyed and its object lives on.
    q.when(HookId::Destroy, [&](Probe& self) { (void)self.start_routine(counts_frames(resumed)); });
    scene().destroy(p.object());
    scene().destroy(q);
    run_frames(3);
    EXPECT_FALSE(started);
    EXPECT_TRUE(capture.contains("Routine not started", cv::log::Level::Error));
    EXPECT_EQ(resumed, 0);
    // A refused routine must not be left in the scheduler either.
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(DestroyTest, DestroyAllEmptiesTheScene) {
    probe_object("A");
    probe_object("B");
    scene().destroy_all();
    EXPECT_EQ(scene().root_count(), 0u);
    EXPECT_EQ(trace_.count("A.destroy") + trace_.count("B.destroy"), 2u);
}

// A plain test without the fixture, because CoreTest's own engine would still exist at the last
// check. The trace is declared outside the inner block so that it outlives the engine, whose
// teardown writes to it.
TEST(EngineTeardownTest, DestroysEveryComponentOnce) {
    Trace trace;
    {
        cv::Engine engine;
        engine.scene().create_object("A").add_component<Probe>(trace, "A");
        engine.frame(kFrameDt);
    }
    EXPECT_EQ(trace.count("A.disable"), 1u);
    EXPECT_EQ(trace.count("A.destroy"), 1u);
    EXPECT_FALSE(cv::Engine::exists());
}

// ---------------------------------------------------------------------------------------------
// Destroying from inside hooks

enum class Target { OwnObject, OwnComponent, LaterObject, EarlierObject, Sibling, Child };

// One row of the table: B's probe destroys `target` from inside `hook`. For example,
// update_sibling makes B's update destroy S.
struct InsideCase {
    const char* name;
    HookId hook;
    Target target;
};
void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << c.name;
}

// Three roots A, B, C with probes; B has a sibling probe S and a child K. B's hook destroys the
// target; the frame goes on and nothing destroyed gets a hook afterwards. (Destruction from
// on_disable and on_destroy has its own test below.)
class DestroyInsideTest : public CoreTest, public ::testing::WithParamInterface<InsideCase> {
protected:
    // Creation order carries meaning: A before B and C after it make them the earlier and later
    // objects, and S is added after B on the same object.
    void SetUp() override {
        a_ = &probe_object("A");
        cv::SceneObject& b_obj = scene().create_object("B");
        b_obj.set_active(false);  // so that awake and enable run when the test says
        b_ = &b_obj.add_component<Probe>(trace_, "B");
        s_ = &b_obj.add_component<Probe>(trace_, "S");
        k_ = &probe_object("K", &b_obj);
        c_ = &probe_object("C");
    }

    void destroy_target(Probe& self) {
        switch (GetParam().target) {
            case Target::OwnObject:
                scene().destroy(self.object());
                break;
            case Target::OwnComponent:
                scene().destroy(self);
                break;
            case Target::LaterObject:
                scene().destroy(c_->object());
                break;
            case Target::EarlierObject:
                scene().destroy(a_->object());
                break;
            case Target::Sibling:
                scene().destroy(*s_);
                break;
            case Target::Child:
                scene().destroy(k_->object());
                break;
        }
    }

    // Must agree with destroy_target: a new Target needs a case in both. Destroying B's object
    // takes its sibling S and child K along, while destroying the component takes B alone.
    std::vector<Probe*> destroyed_probes() const {
        switch (GetParam().target) {
            case Target::OwnObject:
                return {b_, s_, k_};
            case Target::OwnComponent:
                return {b_};
            case Target::LaterObject:
                return {c_};
            case Target::EarlierObject:
                return {a_};
            case Target::Sibling:
                return {s_};
            case Target::Child:
                return {k_};
        }
        return {};
    }

    // Plain pointers that dangle once a destroyed probe's frame has ended, so the test follows
    // them only before that.
    Probe* a_ = nullptr;
    Probe* b_ = nullptr;
    Probe* s_ = nullptr;
    Probe* k_ = nullptr;
    Probe* c_ = nullptr;
};

TEST_P(DestroyInsideTest, FrameGoesOnAndTheDeadStayQuiet) {
    const InsideCase& c = GetParam();
    // The hook can fire again in a later frame, when s_, k_, c_ or a_ may point at freed memory;
    // the flag limits the destruction to the first call.
    bool done = false;
    // Set while B is still inactive, so that its awake and enable can be caught as well.
    b_->when(c.hook, [&](Probe& self) {
        if (done) return;
        done = true;
        destroy_target(self);
    });
    // The destroyed probes' memory goes at the end of the frame: look at them through weak
    // references and the trace only.
    std::vector<std::pair<std::string, cv::WeakRef<Probe>>> all;
    // Names and weak references are collected now, while all five probes are alive.
    for (Probe* p : {a_, b_, s_, k_, c_}) all.emplace_back(p->name(), p->weak_ref<Probe>());
    std::vector<std::string> doomed;
    for (Probe* p : destroyed_probes()) doomed.push_back(p->name());

    // Wakes and enables B's tree, so in the awake and enable cases the destruction happens inside
    // this call, before any frame.
    b_->object().set_active(true);
    run_frames(3);
    ASSERT_TRUE(done) << "the hook never ran";

    for (const auto& [name, ref] : all) {
        const bool should_die = std::find(doomed.begin(), doomed.end(), name) != doomed.end();
        // Works both ways: a doomed probe must be gone, and a probe that was not a target must
        // still be there.
        EXPECT_EQ(!ref, should_die) << name;
        if (should_die) {
            // A sibling or child destroyed from B's awake may not have woken itself. Comparing the
            // two counts accepts 0 and 0 as well as 1 and 1.
            EXPECT_EQ(calls(name, HookId::Destroy), calls(name, HookId::Awake))
                << name << " destroyed once if awake";
            EXPECT_LE(calls(name, HookId::Disable), 1) << name;
            // Enable and disable come in pairs: a probe destroyed before it was enabled has
            // neither.
            EXPECT_EQ(calls(name, HookId::Enable), calls(name, HookId::Disable)) << name;
            // After its destroy line (or from the start, if it never woke), the name never shows up.
            bool dead = calls(name, HookId::Awake) == 0;
            for (const std::string& line : trace_.lines()) {
                // The dot is part of the prefix so that only this probe's own lines match.
                if (line.rfind(name + ".", 0) != 0) continue;
                EXPECT_FALSE(dead) << line << " after destroy";
                if (line == name + ".destroy") dead = true;
            }
        } else {
            // Everything else ran all three frames.
            EXPECT_EQ(ref->count(HookId::Update), 3) << name;
            EXPECT_EQ(ref->count(HookId::LateUpdate), 3) << name;
        }
    }
}

// Disable and destroy are left to the separate test below. The fixed_update row needs at least one
// fixed step within the three frames, or `done` stays false and the test fails.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DestroyInsideTest,
    ::testing::Values(InsideCase{"update_own_object", HookId::Update, Target::OwnObject},
                      InsideCase{"update_own_component", HookId::Update, Target::OwnComponent},
                      InsideCase{"update_later_object", HookId::Update, Target::LaterObject},
                      InsideCase{"update_earlier_object", HookId::Update, Target::EarlierObject},
                      InsideCase{"update_sibling", HookId::Update, Target::Sibling},
                      InsideCase{"update_child", HookId::Update, Target::Child},
                      InsideCase{"fixed_update_own_object", HookId::FixedUpdate, Target::OwnObject},
                      InsideCase{"late_update_sibling", HookId::LateUpdate, Target::Sibling},
                      InsideCase{"late_update_own_object", HookId::LateUpdate, Target::OwnObject},
                      InsideCase{"awake_own_object", HookId::Awake, Target::OwnObject},
                      InsideCase{"awake_own_component", HookId::Awake, Target::OwnComponent},
                      InsideCase{"awake_sibling", HookId::Awake, Target::Sibling},
                      InsideCase{"awake_child", HookId::Awake, Target::Child},
                      InsideCase{"awake_later_object", HookId::Awake, Target::LaterObject},
                      InsideCase{"enable_own_object", HookId::Enable, Target::OwnObject},
                      InsideCase{"enable_sibling", HookId::Enable, Target::Sibling},
                      InsideCase{"start_own_object", HookId::Start, Target::OwnObject},
                      InsideCase{"start_sibling", HookId::Start, Target::Sibling},
                      InsideCase{"start_later_object", HookId::Start, Target::LaterObject}),
    [](const ::testing::TestParamInfo<InsideCase>& p) { return std::string(p.param.name); });

TEST_F(DestroyTest, DestroyingItsOwnObjectFromOnDisableOrOnDestroyIsSafe) {
    struct Case {
        const char* name;
        HookId hook;
        bool destroy_object;  // in the hook: destroy the object, else the component itself
        bool trigger_object;  // outside: destroy the object, else only the component
    };
    // All eight combinations of hook, what the hook destroys and what the outer call destroys.
    const Case cases[] = {
        {"disable_object_by_object", HookId::Disable, true, true},
        {"disable_component_by_object", HookId::Disable, false, true},
        {"disable_object_by_component", HookId::Disable, true, false},
        {"disable_component_by_component", HookId::Disable, false, false},
        {"destroy_object_by_object", HookId::Destroy, true, true},
        {"destroy_component_by_object", HookId::Destroy, false, true},
        {"destroy_object_by_component", HookId::Destroy, true, false},
        {"destroy_component_by_component", HookId::Destroy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one engine and trace and reuse the names P, S and K, so lines left from
        // the previous case would spoil the counts.
        trace_.clear();
        Probe& p = probe_object("P");
        Probe& sibling = p.object().add_component<Probe>(trace_, "S");
        Probe& kid = probe_object("K", &p.object());
        // The hook calls destroy while P is already being destroyed. The counts of 1 below show
        // that the nested call does not run P's hooks again.
        p.when(c.hook, [&](Probe& self) {
            if (c.destroy_object) {
                scene().destroy(self.object());
            } else {
                scene().destroy(self);
            }
        });
        if (c.trigger_object) {
            scene().destroy(p.object());
        } else {
            scene().destroy(p);
        }
        EXPECT_EQ(trace_.count("P.disable"), 1u);
        EXPECT_EQ(trace_.count("P.destroy"), 1u);
        EXPECT_TRUE(p.destroyed());
        // Either side asking for the object is enough. In disable_object_by_component the outer
        // call names only P, but the hook widens it to the object, so S and K go too. Only the two
        // component-by-component cases spare them.
        const bool whole_object = c.trigger_object || c.destroy_object;
        EXPECT_EQ(sibling.destroyed(), whole_object);
        EXPECT_EQ(kid.destroyed(), whole_object);
        EXPECT_EQ(trace_.count("S.destroy"), whole_object ? 1u : 0u);
        EXPECT_EQ(trace_.count("K.destroy"), whole_object ? 1u : 0u);
        run_frames(1);
        // Comes after the frame, when p may already be freed; this is why the checks that read the
        // probes stand before it.
        EXPECT_EQ(scene().root_count(), whole_object ? 0u : 1u);
        // Removes the object that the component-only cases leave behind, so that the next case
        // starts from an empty scene.
        scene().destroy_all();
        run_frames(1);
    }
}

TEST_F(DestroyTest, ChildDestroyingItselfWhileItsParentIsDestroyed) {
    Probe& p = probe_object("P");
    Probe& k = probe_object("K", &p.object());
    // By now K's object is already being destroyed through its parent, so this nested call must
    // change nothing.
    k.when(HookId::Destroy, [&](Probe& self) { scene().destroy(self.object()); });
    Probe& g = probe_object("G", &k.object());
    // The other direction: a grandchild destroys its parent's object while the tree is still in
    // its disable pass, before any destroy hook has run.
    g.when(HookId::Disable, [&](Probe&) { scene().destroy(k.object()); });
    scene().destroy(p.object());
    EXPECT_EQ(trace_.count("K.destroy"), 1u);
    EXPECT_EQ(trace_.count("G.destroy"), 1u);
    EXPECT_EQ(trace_.count("G.disable"), 1u);
    run_frames(1);
    EXPECT_EQ(scene().root_count(), 0u);
}

// Holds references only, so the scene, the target and both flags must live until their last use.
// `after` tells that the body went on past the destruction, `resumed_again` that the scheduler
// came back to it once more.
cv::Routine destroy_after_a_frame(cv::Scene& scene, cv::SceneObject& target, bool& after,
                                  bool& resumed_again) {
    co_await cv::NextFrame{};
    scene.destroy(target);
    after = true;  // the routine's body runs on to its next wait
    co_await cv::NextFrame{};
    resumed_again = true;
}

TEST_F(DestroyTest, RoutineDestroyingItsOwnObject) {
    Probe& p = probe_object("P");
    Probe& other = probe_object("O");
    bool after = false;
    bool resumed_again = false;
    // Taken before the frames run, because p itself must not be read once its object is freed.
    const cv::WeakRef<Probe> ref = p.weak_ref<Probe>();
    const cv::RoutineHandle h =
        p.start_routine(destroy_after_a_frame(scene(), p.object(), after, resumed_again));
    EXPECT_TRUE(engine().routines().running(h));
    // The first wait ends and the object is destroyed; the remaining frames give the routine a
    // chance to resume wrongly.
    run_frames(3);
    EXPECT_TRUE(after);
    EXPECT_FALSE(resumed_again) << "a routine of a destroyed object resumed";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(engine().routines().running(h));
    EXPECT_EQ(engine().routines().count(), 0u);
    // The bystander missed no frame while a routine destroyed another object.
    EXPECT_EQ(other.count(HookId::Update), 3);
}

TEST_F(DestroyTest, RoutineDestroyingAnotherObjectWithRoutines) {
    Probe& p = probe_object("P");
    Probe& victim = probe_object("V");
    bool victim_after = false;
    bool victim_again = false;
    (void)victim.start_routine(destroy_after_a_frame(scene(), p.object(), victim_after, victim_again));
    bool after = false;
    bool again = false;
    (void)p.start_routine(destroy_after_a_frame(scene(), victim.object(), after, again));
    // Both wait for frame 1; the victim's routine was started first, so it runs first and destroys
    // P, whose routine must not run.
    const cv::WeakRef<Probe> p_ref = p.weak_ref<Probe>();
    // Each routine aims at the other's object, so exactly one probe may survive, and the start
    // order decides which.
    const cv::WeakRef<Probe> victim_ref = victim.weak_ref<Probe>();
    run_frames(3);
    EXPECT_FALSE(p_ref);
    EXPECT_TRUE(victim_ref);
    EXPECT_FALSE(after);
    EXPECT_TRUE(victim_after);
    // The surviving routine also gets past its second wait, so cancelling P's routine did not
    // disturb it.
    EXPECT_TRUE(victim_again);
    // One routine was cancelled with its owner and the other ran to its end, so none is left.
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(DestroyTest, EventHandlerDestroyingSubscribers) {
    cv::Event<int> hit;
    Probe& a = probe_object("A");
    Probe& b = probe_object("B");
    // This local list hides the fixture's calls() helper for the rest of the test.
    std::vector<std::string> calls;
    cv::Subscription sa = hit.subscribe([&](int) {
        calls.push_back("A");
        scene().destroy(a.object());
        scene().destroy(b.object());
    });
    // Declared before it is filled so that B's disable action can capture it; the real
    // subscription is assigned two statements later.
    cv::Subscription sb;
    b.when(HookId::Disable, [&](Probe&) { hit.unsubscribe(sb); });  // subscribers leave when disabled
    sb = hit.subscribe([&](int) { calls.push_back("B"); });
    hit.raise(1);
    // B unsubscribed while the event was being raised, and its handler, next in line, must be
    // skipped in that same raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(a.destroyed());
    EXPECT_TRUE(b.destroyed());
    // A's subscription is still there: it is not tied to the probe, so destroying A does not
    // remove it, and the test unsubscribes it by hand.
    EXPECT_EQ(hit.subscriber_count(), 1u);
    hit.unsubscribe(sa);
    run_frames(1);
}

}  // namespace
}  // namespace core_test
