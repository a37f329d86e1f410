// Component lifecycle: awake, enable and disable pairs, start, the per-hook lists, templates.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core_fixture.h"

namespace core_test {
namespace {

using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Awake and activation order

class AwakeTest : public CoreTest {};

// The object is made inactive before the probe is added, so the awake stays pending. Activation
// then wakes the probe although it is disabled, because awake depends on the object alone, while
// enable also needs the component's own flag.
TEST_F(AwakeTest, AwakeOnFirstActivationEvenIfDisabled) {
    cv::SceneObject& o = scene().create_object("P");
    o.set_active(false);
    Probe& p = o.add_component<Probe>(trace_, "P");
    p.set_enabled(false);
    EXPECT_TRUE(trace_.lines().empty()) << "nothing wakes on an inactive object";

    o.set_active(true);
    EXPECT_EQ(trace_.lines(), (Lines{"P.awake"}));

    // A full off and on cycle gives a second awake the chance to show, and the unchanged trace
    // proves that neither awake nor enable ran again.
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(trace_.lines(), (Lines{"P.awake"})) << "awake is once; a disabled component is not enabled";

    // The awake is already spent, so this adds the enable alone, at once and without a frame.
    p.set_enabled(true);
    EXPECT_EQ(trace_.lines(), (Lines{"P.awake", "P.enable"}));
}

// Awake and enable both run inside the add, before any frame, so the caller gets back a component
// that is already active and enabled.
TEST_F(AwakeTest, ComponentOnActiveObjectWakesWhenAdded) {
    Probe& p = probe_object("P");
    EXPECT_EQ(trace_.lines(), (Lines{"P.awake", "P.enable"}));
    EXPECT_TRUE(p.is_active_and_enabled());
}

// The tree is R with children C and D, and G below C. The walk is depth first: an object's
// components go in the order they were added, each with its awake directly followed by its enable,
// and then come the children. G therefore wakes before D, although D is a direct child of R.
TEST_F(AwakeTest, ActivationWakesParentsBeforeChildrenComponentByComponent) {
    cv::SceneObject& root = scene().create_object("R");
    root.set_active(false);
    root.add_component<Probe>(trace_, "R1");
    root.add_component<Probe>(trace_, "R2");
    cv::SceneObject& child = scene().create_object("C", &root);
    child.add_component<Probe>(trace_, "C");
    scene().create_object("G", &child).add_component<Probe>(trace_, "G");
    scene().create_object("D", &root).add_component<Probe>(trace_, "D");
    EXPECT_TRUE(trace_.lines().empty());

    root.set_active(true);
    EXPECT_EQ(trace_.lines(), (Lines{"R1.awake", "R1.enable", "R2.awake", "R2.enable", "C.awake", "C.enable",
                                     "G.awake", "G.enable", "D.awake", "D.enable"}));
}

// A's enable hook calls set_active(false) while the outer set_active(true) is still walking. A
// gets its matching disable at once, and the outer walk has to notice the change: B on the same
// object and K on the child get no awake at all.
TEST_F(AwakeTest, ActivationStopsWhenAnEnableDeactivatesTheObject) {
    cv::SceneObject& o = scene().create_object("O");
    o.set_active(false);
    Probe& first = o.add_component<Probe>(trace_, "A");
    o.add_component<Probe>(trace_, "B");
    scene().create_object("K", &o).add_component<Probe>(trace_, "K");
    // The action is set while the object is still inactive, so it is in place before the first
    // enable can fire.
    first.when(HookId::Enable, [](Probe& self) { self.object().set_active(false); });

    o.set_active(true);
    EXPECT_EQ(trace_.lines(), (Lines{"A.awake", "A.enable", "A.disable"}));
    // The inner call wins; the outer activation must not set the flag back when it resumes.
    EXPECT_FALSE(o.active_self());
}

// ---------------------------------------------------------------------------------------------
// Enable and disable pairs

struct Op {
    // Active goes to set_active on the probe's object, Enabled to set_enabled on the probe itself.
    enum Kind { Active, Enabled } kind;
    const char* target;  // "P", "C" or "G"
    bool value;
};

// The ops run in order on a fresh P, C, G chain, and expected holds just the lines they cause, not
// those from building the chain.
struct PairCase {
    const char* name;
    std::vector<Op> ops;
    Lines expected;
};
// GoogleTest finds this overload by argument lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case starts from the chain P > C > G, one probe per object, with everything active and
// enabled.
class EnablePairsTest : public CoreTest, public ::testing::WithParamInterface<PairCase> {
protected:
    void SetUp() override {
        Probe& p = probe_object("P");
        Probe& c = probe_object("C", &p.object());
        Probe& g = probe_object("G", &c.object());
        probes_ = {&p, &c, &g};
        // Building the chain has already logged awakes and enables, so the trace is cleared last.
        trace_.clear();
    }
    // The fatal GoogleTest macros need a void function, so an unknown name is recorded with
    // ADD_FAILURE and the first probe is returned. The caller gets a valid reference and the test
    // runs on, but as failed.
    Probe& probe(const char* name) {
        for (Probe* p : probes_) {
            if (p->name() == name) return *p;
        }
        ADD_FAILURE() << "no probe " << name;
        return *probes_[0];
    }
    std::vector<Probe*> probes_;
};

// The trace is compared once, after the last op, so an op that should be silent is caught by its
// extra line in the full list.
TEST_P(EnablePairsTest, HooksInOrder) {
    for (const Op& op : GetParam().ops) {
        Probe& p = probe(op.target);
        if (op.kind == Op::Active) {
            p.object().set_active(op.value);
        } else {
            p.set_enabled(op.value);
        }
    }
    EXPECT_EQ(trace_.lines(), GetParam().expected);
}

// A hook fires when the combined state of object, ancestors and component flag changes, not when
// one flag does. In inactive_child_stays_quiet, turning C off logs C.disable and G.disable,
// turning P off adds P.disable alone, and turning P on brings back P alone because C's own flag is
// still false. In the two cases under an inactive parent, flipping C logs nothing, since P keeps
// it inactive throughout.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, EnablePairsTest,
    ::testing::Values(
        PairCase{"deactivate_parent", {{Op::Active, "P", false}}, {"P.disable", "C.disable", "G.disable"}},
        PairCase{"reactivate_parent",
                 {{Op::Active, "P", false}, {Op::Active, "P", true}},
                 {"P.disable", "C.disable", "G.disable", "P.enable", "C.enable", "G.enable"}},
        PairCase{"disabled_child_stays_quiet",
                 {{Op::Enabled, "C", false}, {Op::Active, "P", false}, {Op::Active, "P", true}},
                 {"C.disable", "P.disable", "G.disable", "P.enable", "G.enable"}},
        PairCase{"inactive_child_stays_quiet",
                 {{Op::Active, "C", false}, {Op::Active, "P", false}, {Op::Active, "P", true}},
                 {"C.disable", "G.disable", "P.disable", "P.enable"}},
        PairCase{"enable_under_inactive_parent",
                 {{Op::Active, "P", false}, {Op::Enabled, "C", false}, {Op::Enabled, "C", true}},
                 {"P.disable", "C.disable", "G.disable"}},
        PairCase{"activate_child_under_inactive_parent",
                 {{Op::Active, "P", false}, {Op::Active, "C", false}, {Op::Active, "C", true}},
                 {"P.disable", "C.disable", "G.disable"}},
        PairCase{"repeats_are_no_ops",
                 {{Op::Enabled, "C", false}, {Op::Enabled, "C", false}, {Op::Active, "G", true}},
                 {"C.disable"}},
        PairCase{"enable_and_disable_toggle",
                 {{Op::Enabled, "G", false}, {Op::Enabled, "G", true}, {Op::Enabled, "G", false}},
                 {"G.disable", "G.enable", "G.disable"}}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

// Random activity, parenting and enabling on a small hierarchy: every probe's enables and disables
// alternate, and one more enable than disable means exactly "active and enabled".
TEST_F(CoreTest, EnableDisableAlternateUnderRandomChanges) {
    std::vector<cv::SceneObject*> objects;
    std::vector<Probe*> probes;
    for (int i = 0; i < 5; ++i) {
        // Object i hangs under object (i - 1) / 2, which already exists: 1 and 2 go under 0, 3 and
        // 4 under 1.
        cv::SceneObject* parent = i == 0 ? nullptr : objects[static_cast<std::size_t>(i - 1) / 2];
        cv::SceneObject& o = scene().create_object("O" + std::to_string(i), parent);
        // This object is inactive before its probes are added, so the run begins with two awakes
        // still pending.
        if (i == 3) o.set_active(false);
        objects.push_back(&o);
        for (int k = 0; k < 2; ++k) {
            // Two probes are pushed per object, so probes[i * 2 + k] is component k of object i.
            // The random enabling below relies on this layout.
            probes.push_back(
                &o.add_component<Probe>(trace_, "O" + std::to_string(i) + "." + std::to_string(k)));
        }
    }
    // The seed is fixed and the engine's output is set by the C++ standard, so a failure comes
    // back at the same step on every run.
    std::mt19937 gen(7);
    for (int step = 0; step < 3000; ++step) {
        const auto pick = static_cast<std::size_t>(gen() % 5);
        switch (gen() % 3) {
            case 0:
                objects[pick]->set_active(gen() % 2 == 0);
                break;
            case 1:
                probes[pick * 2 + gen() % 2]->set_enabled(gen() % 2 == 0);
                break;
            default: {
                // The value 5 makes the object a root. The others may name the object itself or
                // one of its descendants, so set_parent is also handed requests that would form a
                // cycle, and the checks below must hold after those too.
                const auto to = static_cast<std::size_t>(gen() % 6);
                objects[pick]->set_parent(to == 5 ? nullptr : objects[to]);
                break;
            }
        }
        // A frame on every tenth step lets starts and updates happen, while the changes in between
        // pile up on components that are still waiting for their start.
        if (step % 10 == 0) engine().frame(kFrameDt);
        for (Probe* p : probes) {
            // After enable, disable, enable the balance is 2 - 1 = 1, and the probe must be active
            // and enabled. A doubled enable would give 2 and a disable without its enable -1, and
            // both fail here.
            const int balance = p->count(HookId::Enable) - p->count(HookId::Disable);
            ASSERT_EQ(balance, p->is_active_and_enabled() ? 1 : 0) << p->name() << " at step " << step;
            ASSERT_LE(p->count(HookId::Awake), 1);
            ASSERT_LE(p->count(HookId::Start), 1);
            // The order is checked through the counts: once an enable has been seen, the awake
            // must have been counted as well. The update and start pair below works the same way.
            if (p->count(HookId::Enable) > 0) {
                ASSERT_EQ(p->count(HookId::Awake), 1) << "enable before awake";
            }
            if (p->count(HookId::Update) > 0) {
                ASSERT_EQ(p->count(HookId::Start), 1) << "update before start";
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Start

class StartTest : public CoreTest {};

// The first frame gives start, update and late update, with no physics step yet. The second and
// third each begin with a fixed update. The four calls between them give two disable and enable
// pairs, and no second start follows, because start belongs to the component's lifetime and not to
// each enable.
TEST_F(StartTest, StartRunsOnceBeforeTheFirstUpdate) {
    Probe& a = probe_object("A");
    run_frames(2);
    a.set_enabled(false);
    a.set_enabled(true);
    a.object().set_active(false);
    a.object().set_active(true);
    run_frames(1);
    EXPECT_EQ(trace_.lines(),
              (Lines{"A.awake", "A.enable", "A.start", "A.update", "A.late_update", "A.fixed_update",
                     "A.update", "A.late_update", "A.disable", "A.enable", "A.disable", "A.enable",
                     "A.fixed_update", "A.update", "A.late_update"}));
}

// B is added in the middle of the update walk. Its awake and enable run at once, inside A's
// update, but its start waits for the next frame, so B gets no update or late update in the frame
// that created it.
TEST_F(StartTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Probe& a = probe_object("A");
    cv::SceneObject& host = scene().create_object("host");
    a.when(HookId::Update, [&](Probe& self) {
        host.add_component<Probe>(trace_, "B");
        // Without this, the update of the second frame would add another B.
        self.clear_actions();
    });
    trace_.clear();
    run_frames(1, 0.01);  // no physics step in either frame
    EXPECT_EQ(trace_.lines(), (Lines{"A.start", "A.update", "B.awake", "B.enable", "A.late_update"}));
    trace_.clear();
    // Both frames together advance 0.015, still too little for a physics step, so no fixed_update
    // line may appear. B starts before A updates, since the start pass comes before the whole
    // update walk.
    run_frames(1, 0.005);
    EXPECT_EQ(trace_.lines(), (Lines{"B.start", "A.update", "B.update", "A.late_update", "B.late_update"}));
}

// A's start enables B and adds C while the start pass is running. The pass must also take entries
// queued behind its current position: both start in the order they were enabled, before the first
// update, and so take part in this frame in full.
TEST_F(StartTest, ComponentsEnabledDuringTheStartPassStartInThatPass) {
    Probe& a = probe_object("A");
    Probe& b = probe_object("B");
    // B is disabled before any frame, so it has not started when A's action enables it.
    b.set_enabled(false);
    cv::SceneObject& host = scene().create_object("host");
    a.when(HookId::Start, [&](Probe&) {
        b.set_enabled(true);
        host.add_component<Probe>(trace_, "C");
    });
    trace_.clear();
    run_frames(1);
    EXPECT_EQ(trace_.lines(),
              (Lines{"A.start", "B.enable", "C.awake", "C.enable", "B.start", "C.start", "A.update",
                     "B.update", "C.update", "A.late_update", "B.late_update", "C.late_update"}));
}

// The start hook switches its own component off, so the step from start to the per-frame lists has
// to look at the enabled state again after the hook returns. Three frames then pass without one
// update.
TEST_F(StartTest, ComponentThatDisablesItselfInStartDoesNotUpdate) {
    Probe& a = probe_object("A");
    a.when(HookId::Start, [](Probe& self) { self.set_enabled(false); });
    trace_.clear();
    run_frames(3);
    EXPECT_EQ(trace_.lines(), (Lines{"A.start", "A.disable"}));
    // A silent trace could also come from an entry that is listed but skipped, so the lists
    // themselves are checked to be empty.
    for (const cv::FrameHook hook : cv::kFrameHooks)
        EXPECT_EQ(scene().listed(hook), 0u) << "hook " << static_cast<int>(hook);

    // The start already ran, so enabling leads straight to the hooks. The trace was not cleared,
    // which is why the first two lines show up again.
    a.set_enabled(true);
    run_frames(1);
    EXPECT_EQ(trace_.lines(),
              (Lines{"A.start", "A.disable", "A.enable", "A.fixed_update", "A.update", "A.late_update"}));
}

// The probe was enabled on creation and disabled before the first frame, so the start pass must
// pass it over without using up its start.
TEST_F(StartTest, ComponentDisabledBeforeTheStartPassWaitsForItsEnable) {
    Probe& a = probe_object("A");
    a.set_enabled(false);
    run_frames(2);
    EXPECT_EQ(a.count(HookId::Start), 0);
    a.set_enabled(true);
    a.set_enabled(false);
    a.set_enabled(true);  // queued once, however often it is toggled
    run_frames(1);
    EXPECT_EQ(a.count(HookId::Start), 1);
    EXPECT_EQ(a.count(HookId::Update), 1);
}

TEST_F(StartTest, StartSeesEveryAwakeOfTheFrame) {
    // Awake of all components created before the frame comes before any start.
    Probe& a = probe_object("A");
    probe_object("B");
    // A was created before B, so A's start comes first. It can see B's awake only if waking does
    // not wait for the start pass.
    a.when(HookId::Start, [&](Probe&) { EXPECT_EQ(trace_.count("B.awake"), 1u); });
    run_frames(1);
    // The check above sits inside a hook, so this count proves that it ran.
    EXPECT_EQ(a.count(HookId::Start), 1);
}

// A component that leaves and rejoins the update list during the walk still updates once.
struct ToggleCase {
    const char* name;
    bool toggle_object;   // set_active instead of set_enabled
    bool toggle_earlier;  // the toggled component runs before the one that toggles it
};
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateOnceTest : public CoreTest, public ::testing::WithParamInterface<ToggleCase> {};

// Leaving and rejoining moves a component within the list while it is being walked. One that
// already updated could come round again behind the walk's position, and one still to come could
// be skipped or run twice. Either way it has to end up with one update for the frame.
TEST_P(UpdateOnceTest, ToggledDuringTheWalkUpdatesOncePerFrame) {
    const ToggleCase& c = GetParam();
    Probe& first = probe_object("first");
    Probe& second = probe_object("second");
    // Probes update in the order they were created, so the choice of first or second decides
    // whether the toggled one has had its turn when the toggler acts.
    Probe& toggled = c.toggle_earlier ? first : second;
    Probe& toggler = c.toggle_earlier ? second : first;
    // One frame gets both probes started and into the update list. Without it, the toggle would
    // act on a pending start instead of on the walk.
    run_frames(1);
    const int before = toggled.count(HookId::Update);
    toggler.when(HookId::Update, [&](Probe&) {
        if (c.toggle_object) {
            toggled.object().set_active(false);
            toggled.object().set_active(true);
        } else {
            toggled.set_enabled(false);
            toggled.set_enabled(true);
        }
    });
    run_frames(1);
    EXPECT_EQ(toggled.count(HookId::Update) - before, 1);
    // The next frame runs without a toggle, to show that the component is still listed and again
    // updates once, which makes 2 since the first count.
    toggler.clear_actions();
    run_frames(1);
    EXPECT_EQ(toggled.count(HookId::Update) - before, 2);
    // Two probes must mean two entries, so rejoining has left neither a duplicate nor a stale one.
    EXPECT_EQ(scene().listed(cv::FrameHook::Update), 2u);
}

// The four cases cross the two ways to leave the list, component flag and object flag, with the
// two positions relative to the toggler.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, UpdateOnceTest,
    ::testing::Values(ToggleCase{"enabled_earlier", false, true}, ToggleCase{"enabled_later", false, false},
                      ToggleCase{"active_earlier", true, true}, ToggleCase{"active_later", true, false}),
    [](const ::testing::TestParamInfo<ToggleCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Only components that override a hook sit in its list

struct Counts {
    // The components below keep a pointer to the caller's Counts, so it has to outlive their hook
    // calls.
    int update = 0, fixed = 0, late = 0;
};

// It overrides no hook, so it must appear in no list even while active and enabled.
class Idle : public cv::Component {};

class UpdateOnly : public cv::Component {
public:
    explicit UpdateOnly(Counts& counts) : counts_(&counts) {}
    void update() override { ++counts_->update; }

protected:
    Counts* counts_;
};

// The override is protected here, public in UpdateOnly and private in PrivateUpdate, so the cases
// show that finding an override does not depend on its access level.
class FixedOnly : public cv::Component {
public:
    explicit FixedOnly(Counts& counts) : counts_(&counts) {}

protected:
    void fixed_update() override { ++counts_->fixed; }
    Counts* counts_;
};

class LateOnly : public cv::Component {
public:
    explicit LateOnly(Counts& counts) : counts_(&counts) {}
    void late_update() override { ++counts_->late; }

private:
    Counts* counts_;
};

// Inherits its parent's override.
class InheritsUpdate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
};

// Access is checked where a call is written, not in virtual dispatch, so the engine still reaches
// this override through the base class.
class PrivateUpdate : public cv::Component {
public:
    explicit PrivateUpdate(Counts& counts) : counts_(&counts) {}

private:
    void update() override { ++counts_->update; }
    Counts* counts_;
};

// The array serves twice: as the expected list sizes, and as a yes or no for whether the matching
// counter should have moved.
struct ListCase {
    const char* name;
    // It returns the base type, so one test body can enable, disable and destroy any of the
    // component types.
    std::function<cv::Component&(cv::SceneObject&, Counts&)> add;
    std::size_t listed[cv::kFrameHookCount];  // at each hook_slot
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ListedTest : public CoreTest, public ::testing::WithParamInterface<ListCase> {
protected:
    // The sizes come out in the order of kFrameHooks and are compared with an array indexed by
    // hook_slot, so the two orders must agree.
    std::vector<std::size_t> listed() {
        std::vector<std::size_t> out;
        for (const cv::FrameHook hook : cv::kFrameHooks) out.push_back(scene().listed(hook));
        return out;
    }
};

TEST_P(ListedTest, OnlyOverridersAreListed) {
    const ListCase& c = GetParam();
    const std::vector<std::size_t> expected(std::begin(c.listed), std::end(c.listed));
    // Comparing vectors also compares their lengths, so this needs one zero for each frame hook.
    const std::vector<std::size_t> none{0, 0, 0};
    Counts counts;
    cv::Component& comp = c.add(scene().create_object("o"), counts);
    EXPECT_EQ(listed(), none) << "nothing is listed before start";

    run_frames(2);  // the second frame holds one physics step
    EXPECT_EQ(listed(), expected);
    // Two frames give two updates and two late updates, but one fixed update. A hook that is not
    // listed must leave its counter at 0.
    EXPECT_EQ(counts.update, c.listed[cv::hook_slot(cv::FrameHook::Update)] ? 2 : 0);
    EXPECT_EQ(counts.fixed, c.listed[cv::hook_slot(cv::FrameHook::FixedUpdate)] ? 1 : 0);
    EXPECT_EQ(counts.late, c.listed[cv::hook_slot(cv::FrameHook::LateUpdate)] ? 2 : 0);

    // No frame runs between these calls, so the lists must change inside set_enabled and
    // set_active. Coming back is just as immediate, because the component has already started.
    comp.set_enabled(false);
    EXPECT_EQ(listed(), none);
    comp.set_enabled(true);
    EXPECT_EQ(listed(), expected);
    comp.object().set_active(false);
    EXPECT_EQ(listed(), none);
    // The component is made active again first, so that destroy has a listed entry to remove.
    // After destroy, comp must not be used.
    comp.object().set_active(true);
    scene().destroy(comp);
    EXPECT_EQ(listed(), none);
}

// Each instance has the signature that ListCase::add stores. T must have a constructor taking
// Counts&, and the same object has to reach it, or the test would read counters that nobody
// raises.
template <typename T>
cv::Component& add_with_counts(cv::SceneObject& o, Counts& counts) {
    return o.add_component<T>(counts);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, ListedTest,
    ::testing::Values(ListCase{"idle",
                               [](cv::SceneObject& o, Counts&) -> cv::Component& {
                                   // Idle has no constructor for Counts, so it needs its own
                                   // function.
                                   return o.add_component<Idle>();
                               },
                               {0, 0, 0}},
                      ListCase{"update_only", add_with_counts<UpdateOnly>, {1, 0, 0}},
                      ListCase{"fixed_only", add_with_counts<FixedOnly>, {0, 1, 0}},
                      ListCase{"late_only", add_with_counts<LateOnly>, {0, 0, 1}},
                      ListCase{"inherited_override", add_with_counts<InheritsUpdate>, {1, 0, 0}},
                      ListCase{"private_override", add_with_counts<PrivateUpdate>, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<ListCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Templates

class Marker : public cv::Component {
public:
    // The default lets a test see that a marker is fully built, and that a change to one copy does
    // not reach another.
    int value = 7;
};

class TemplateTest : public CoreTest {};

// The builder adds A first, and its siblings and children after it. Holding back every awake until
// the builder returns lets A find them all in its awake, whatever the order of building.
TEST_F(TemplateTest, NothingWakesUntilTheBuilderReturns) {
    // The builder must overwrite this value, so the check for 0 also fails if the builder never
    // ran.
    std::size_t lines_at_build_end = 99;
    bool sibling_seen_in_awake = false;
    bool child_seen_in_awake = false;
    const cv::Template t{"crate", [&](cv::SceneObject& root) {
                             Probe& a = root.add_component<Probe>(trace_, "A");
                             // These captures refer to locals of the test, which is fine because
                             // the awake runs within instantiate, while they are still alive.
                             a.when(HookId::Awake, [&](Probe& self) {
                                 const Marker* m = self.get_component<Marker>();
                                 sibling_seen_in_awake = m && m->value == 7;
                                 const cv::SceneObject* kid = self.object().find("kid");
                                 child_seen_in_awake = kid && kid->get_component<Probe>();
                             });
                             root.add_component<Marker>();
                             cv::SceneObject& kid = scene().create_object("kid", &root);
                             // K is disabled but its object is active, so it gets its awake and no
                             // enable.
                             kid.add_component<Probe>(trace_, "K").set_enabled(false);
                             cv::SceneObject& off = scene().create_object("off", &root);
                             off.add_component<Probe>(trace_, "O");
                             // The object is switched off after O was added but before the wake
                             // pass, so O logs nothing at all.
                             off.set_active(false);
                             // B is added after the children yet wakes before K, since the pass
                             // finishes an object's own components before it goes down.
                             root.add_component<Probe>(trace_, "B");
                             lines_at_build_end = trace_.size();
                         }};
    cv::SceneObject& copy = scene().instantiate(t);
    EXPECT_EQ(lines_at_build_end, 0u);
    EXPECT_EQ(copy.name(), "crate");
    EXPECT_TRUE(sibling_seen_in_awake);
    EXPECT_TRUE(child_seen_in_awake);
    EXPECT_EQ(trace_.lines(), (Lines{"A.awake", "A.enable", "B.awake", "B.enable", "K.awake"}));
    EXPECT_FALSE(copy.find("off")->active_self());
}

// The inner instantiate returns while the outer builder is still running, so it must not wake its
// own copy. The single pass at the end goes from parent to child, which puts O first although it
// was added after I.
TEST_F(TemplateTest, NestedCopiesWakeWhenTheOuterBuilderReturns) {
    std::size_t lines_after_inner = 99;
    const cv::Template inner{"inner", [&](cv::SceneObject& root) { root.add_component<Probe>(trace_, "I"); }};
    const cv::Template outer{"outer", [&](cv::SceneObject& root) {
                                 scene().instantiate(inner, &root);
                                 lines_after_inner = trace_.size();
                                 root.add_component<Probe>(trace_, "O");
                             }};
    cv::SceneObject& copy = scene().instantiate(outer);
    EXPECT_EQ(lines_after_inner, 0u);
    EXPECT_EQ(trace_.lines(), (Lines{"O.awake", "O.enable", "I.awake", "I.enable"}));
    ASSERT_NE(copy.find("inner"), nullptr);
}

// Here the end of the builder is not enough: the copy is inactive through its parent, so its awake
// is left to the parent's activation.
TEST_F(TemplateTest, CopyUnderAnInactiveParentWakesWithIt) {
    cv::SceneObject& parent = scene().create_object("parent");
    parent.set_active(false);
    const cv::Template t{"t", [&](cv::SceneObject& root) { root.add_component<Probe>(trace_, "T"); }};
    cv::SceneObject& copy = scene().instantiate(t, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_TRUE(trace_.lines().empty());
    parent.set_active(true);
    EXPECT_EQ(trace_.lines(), (Lines{"T.awake", "T.enable"}));
}

// The builder runs once per copy, so each gets its own Marker, and writing 1 to the first leaves 7
// in the second. The root count of 2 shows that the templates add no objects of their own.
TEST_F(TemplateTest, CopiesAreIndependent) {
    const cv::Template t{"t", [&](cv::SceneObject& root) { root.add_component<Marker>(); }};
    cv::SceneObject& a = scene().instantiate(t);
    cv::SceneObject& b = scene().instantiate(t);
    a.get_component<Marker>()->value = 1;
    EXPECT_EQ(b.get_component<Marker>()->value, 7);
    EXPECT_EQ(scene().root_count(), 2u);
}

// Two templates share a name and differ in the tag they set, so the tag on the copy tells which
// builder ran: the later add wins.
TEST(TemplateLibraryTest, FindsByNameAndReplaces) {
    cv::TemplateLibrary library;
    library.add({"ball", [](cv::SceneObject& o) { o.set_tag("first"); }});
    library.add({"ball", [](cv::SceneObject& o) { o.set_tag("second"); }});
    library.add({"hoop", [](cv::SceneObject&) {}});
    EXPECT_EQ(library.find("missing"), nullptr);
    const cv::Template* ball = library.find("ball");
    ASSERT_NE(ball, nullptr);
    // The library is filled and searched before any engine exists; the engine is needed just for a
    // scene to build the copy in.
    cv::Engine engine;
    cv::SceneObject& copy = engine.scene().instantiate(*ball);
    EXPECT_EQ(copy.tag(), "second");
    library.clear();
    EXPECT_EQ(library.find("hoop"), nullptr);
}

}  // namespace
}  // namespace core_test
