// Pointer events and clicks from the event system, driven by real frames and a manual finger.
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/input/scripted_pointer_source.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::px;
using uitest::UiTest;

// Writes every pointer event it receives into a shared journal.
class Recorder : public cv::Component,
                 public cv::ui::PointerDownHandler,
                 public cv::ui::PointerUpHandler,
                 public cv::ui::PointerEnterHandler,
                 public cv::ui::PointerExitHandler {
public:
    // The journal is held by reference, so several recorders can share one vector and their
    // entries interleave in the order the calls arrive. The vector has to outlive any event
    // delivered to this component.
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
    void on_pointer_down(const cv::ui::PointerEventData& d) override { note("down", d); }
    void on_pointer_up(const cv::ui::PointerEventData& d) override { note("up", d); }
    void on_pointer_enter(const cv::ui::PointerEventData& d) override { note("enter", d); }
    void on_pointer_exit(const cv::ui::PointerEventData& d) override { note("exit", d); }

private:
    // The event data is dropped on purpose: an entry such as "Button:down" records who was called,
    // for what and in which order, but not where the pointer was.
    void note(const char* what, const cv::ui::PointerEventData&) {
        journal_.push_back(object().name() + ":" + what);
    }
    std::vector<std::string>& journal_;
};

class Clicks : public UiTest {
protected:
    // Builds the scene that the Clicks and NoClick tests start from: an event system, a canvas,
    // and a button with a Recorder beside it on the same object. The Label child has neither a
    // Button nor a Recorder, so a press that lands on it shows in the journal only if the event is
    // passed up to the parent.
    void SetUp() override {
        make_event_system();
        canvas_ = &make_canvas("Canvas");
        // The two pairs are opposite corners, so the button spans x 100 to 300 and y 100 to 200.
        // The points declared below depend on these numbers.
        button_object_ = &make_image(*canvas_, "Button", {100, 100}, {300, 200});
        button_ = &button_object_->add_component<cv::ui::Button>();
        button_object_->add_component<Recorder>(journal_);
        // Text children are what the finger usually lands on.
        make_element(*button_object_, "Label", {0, 0}, {100, 50})
            .add_component<cv::ui::Text>()
            .set_text("Go");
        (void)button_->on_click().subscribe([this] {
            // The click goes into the same journal as the pointer events, so tests can check its
            // place between up and exit. The counter serves tests that care only about how many
            // clicks there were.
            ++clicks_;
            journal_.push_back("click");
        });
    }

    // The Label covers x 100 to 200 and y 100 to 150. At x = 250 this point therefore hits the
    // button's own image beside the text, while on_label_ lies inside both and off_button_ outside
    // both.
    const glm::vec2 on_button_ = px(250, 150);
    const glm::vec2 on_label_ = px(120, 120);
    const glm::vec2 off_button_ = px(700, 700);

    // Plain pointers to objects that live in the scene. After scene_.destroy(*button_object_)
    // neither button_object_ nor button_ may be dereferenced.
    cv::SceneObject* canvas_ = nullptr;
    cv::SceneObject* button_object_ = nullptr;
    cv::ui::Button* button_ = nullptr;
    std::vector<std::string> journal_;
    int clicks_ = 0;
};

using Journal = std::vector<std::string>;

// The finger lands on the Label, yet the journal and pressed_object() both name the button: the
// event goes to the nearest ancestor that handles it. Finger calls take effect at the next step(),
// so each expectation follows one.
TEST_F(Clicks, PressAndReleaseOnTheButtonClicksOnceInOrder) {
    finger_.press(on_label_);
    step();
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down"}));
    EXPECT_EQ(cv::ui::EventSystem::current()->pressed_object(), button_object_);
    step();  // holding still sends nothing more
    EXPECT_EQ(journal_.size(), 2u);
    finger_.release();
    step();
    // The order is part of the contract: up comes before the click, and exit comes last because a
    // lifted finger no longer hovers over anything.
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down", "Button:up", "click", "Button:exit"}));
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(cv::ui::EventSystem::current()->pressed_object(), nullptr);
    // One more idle frame shows that the release is consumed once and does not click again.
    step();
    EXPECT_EQ(clicks_, 1);
}

// Leaving the button sends exit at once, even while the finger is held, but the press stays bound
// to the object that took it. A click needs the release to land on that same object, so only up
// follows.
TEST_F(Clicks, ReleasingElsewhereEndsThePressWithoutAClick) {
    finger_.press(on_button_);
    step();
    finger_.move(off_button_);
    step();
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down", "Button:exit"}));
    finger_.release();
    step();
    // The press still ends on the button that took it.
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down", "Button:exit", "Button:up"}));
    EXPECT_EQ(clicks_, 0);
}

// Enter and exit follow the position alone, so they arrive although the press began elsewhere.
// There is no down or up because the button never took this press.
TEST_F(Clicks, PressingElsewhereAndSlidingOntoTheButtonDoesNotClick) {
    finger_.press(off_button_);
    step();
    finger_.move(on_button_);
    step();
    finger_.release();
    step();
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:exit"}));
    EXPECT_EQ(clicks_, 0);
}

// Both edges happen before a single step(). Looking only at whether the finger is down at frame
// time would see it lifted and lose the tap, so the edges themselves have to reach the event
// system, press first.
TEST_F(Clicks, APressAndReleaseWithinOneFrameClicks) {
    finger_.press(on_button_);
    finger_.release();
    step();
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down", "Button:up", "click", "Button:exit"}));
}

TEST_F(Clicks, AReleaseAndNewPressWithinOneFrameEndTheOldPressFirst) {
    // The frame carries one position, the latest, so both edges are judged there.
    finger_.press(on_button_);
    step();
    finger_.release();
    // This replaces the position before the frame runs, so the old press is released at on_label_.
    // That point is still inside the button, which is why the first press counts as a click.
    finger_.press(on_label_);
    step();
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down", "Button:up", "click", "Button:exit",
                                 "Button:enter", "Button:down"}));
    // The button is held again by the second press. Handling the new press before the old release
    // would leave this null.
    EXPECT_EQ(cv::ui::EventSystem::current()->pressed_object(), button_object_);
}

struct BlockCase {
    const char* name;
    // Runs after SetUp and before the tap. It is a plain function pointer, so the lambdas in the
    // table cannot capture and get what they need through the two parameters.
    void (*change)(cv::ui::Button& button, cv::SceneObject& canvas);
    bool handlers_hear;  // down and up still reach the button's other components
};

class NoClick : public Clicks, public ::testing::WithParamInterface<BlockCase> {};

// Each case changes one thing and then taps a point that would otherwise click. Only the presence
// of "Button:down" is compared, which tells a button that was hit but refused to click from one
// the pointer did not reach.
TEST_P(NoClick, WhenTheButtonCannotBeClicked) {
    GetParam().change(*button_, *canvas_);
    tap(on_button_);
    EXPECT_EQ(clicks_, 0);
    const bool heard = std::find(journal_.begin(), journal_.end(), "Button:down") != journal_.end();
    EXPECT_EQ(heard, GetParam().handlers_hear);
}

// The cases fall into two kinds. In the first three the image is still hit, so the Recorder hears
// the press while the Button declines to click. In the last two the press does not reach the
// button's object at all, so neither component reacts.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoClick,
    ::testing::Values(BlockCase{"button_not_interactable",
                                [](cv::ui::Button& b, cv::SceneObject&) { b.set_interactable(false); }, true},
                      BlockCase{"group_not_interactable",
                                [](cv::ui::Button&, cv::SceneObject& c) {
                                    // The group sits on the canvas, not on the button, so this
                                    // case also checks that a group applies to the objects below
                                    // it.
                                    c.add_component<cv::ui::CanvasGroup>().set_interactable(false);
                                },
                                true},
                      BlockCase{"button_component_disabled",
                                [](cv::ui::Button& b, cv::SceneObject&) { b.set_enabled(false); }, true},
                      BlockCase{"canvas_disabled",
                                [](cv::ui::Button&, cv::SceneObject& c) {
                                    c.get_component<cv::ui::Canvas>()->set_enabled(false);
                                },
                                false},
                      BlockCase{"covered_by_a_blocking_overlay",
                                [](cv::ui::Button&, cv::SceneObject& c) {
                                    // The overlay is created after the button under the same
                                    // canvas, so it lies on top and is hit first. It is the
                                    // button's sibling, not its child, so a press on it is not
                                    // passed up to the button.
                                    cv::SceneObject& overlay = c.scene().create_object("Overlay", &c);
                                    auto& rt = overlay.add_component<cv::ui::RectTransform>();
                                    // Anchors at opposite corners with a zero size delta stretch
                                    // the overlay over the whole canvas, so it covers the tapped
                                    // point wherever the button is.
                                    rt.set_anchors({0, 0}, {1, 1});
                                    rt.set_size_delta({0, 0});
                                    overlay.add_component<cv::ui::Image>();
                                },
                                false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Clicks, ANonBlockingOverlayLetsTheClickThrough) {
    cv::SceneObject& overlay = scene_.create_object("Overlay", canvas_);
    auto& rt = overlay.add_component<cv::ui::RectTransform>();
    rt.set_anchors({0, 0}, {1, 1});
    rt.set_size_delta({0, 0});
    overlay.add_component<cv::ui::Image>();
    auto& group = overlay.add_component<cv::ui::CanvasGroup>();
    // The group is on the overlay itself, so its image stops being a target while the button
    // underneath is unaffected.
    group.set_blocks_raycasts(false);
    tap(on_button_);
    EXPECT_EQ(clicks_, 1);
    // Once it blocks, the overlay takes the press instead.
    group.set_blocks_raycasts(true);
    tap(on_button_);
    // The count is still 1 from the first tap, so the second tap added nothing.
    EXPECT_EQ(clicks_, 1);
}

// Whether a click is allowed is decided at the release, not at the press. The step before the
// change matters: it lets the button take the press, and the object that took it is owed an up
// whatever its state is by then.
TEST_F(Clicks, AButtonMadeNonInteractableWhileHeldGetsItsUpButNoClick) {
    finger_.press(on_button_);
    step();
    button_->set_interactable(false);
    finger_.release();
    step();
    EXPECT_EQ(clicks_, 0);
    EXPECT_NE(std::find(journal_.begin(), journal_.end(), "Button:up"), journal_.end());
}

TEST_F(Clicks, AButtonDestroyedWhileHeldIsForgotten) {
    finger_.press(on_button_);
    step();
    // The button goes away between the press and the frame that sees the release, so the event
    // system must drop its pressed and entered objects instead of calling into them. The journal
    // therefore ends at down, with no up, click or exit.
    scene_.destroy(*button_object_);
    finger_.release();
    step();
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down"}));
    tap(on_button_);  // nothing there any more, and no fault
    EXPECT_EQ(clicks_, 0);
}

TEST_F(Clicks, EnterAndExitFollowTheHeldPointerAcrossParentAndChild) {
    // The corners are relative to the button's own lower left corner, so {0, 0} lands at (100,
    // 100) on the canvas. Inner is created after the Label and lies over it, so it is the one hit
    // at (120, 120).
    cv::SceneObject& inner =
        make_image(*button_object_, "Inner", {0, 0}, {50, 50});  // over (100..150, 100..150)
    inner.add_component<Recorder>(journal_);
    finger_.press(px(250, 150));  // on the button only
    step();
    finger_.move(px(120, 120));  // onto the inner child: the button stays entered
    step();
    finger_.move(px(250, 150));  // back off the child
    step();
    finger_.release();
    step();
    // Entering covers the hit object and its ancestors. Moving onto Inner adds it while the button
    // stays in the chain, so no "Button:exit" appears until the finger lifts. Inner gets no down
    // or up, since the press belongs to the button, and the release back on the button clicks.
    EXPECT_EQ(journal_, (Journal{"Button:enter", "Button:down", "Inner:enter", "Inner:exit", "Button:up",
                                 "click", "Button:exit"}));
}

TEST_F(Clicks, ClickListenersCanBeReplaced) {
    // This drops the listener added in SetUp, which is why clicks_ stays at 0 while the new
    // listener counts the tap.
    button_->on_click().clear();
    int other = 0;
    (void)button_->on_click().subscribe([&] { ++other; });
    tap(on_button_);
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(other, 1);
}

// Were both systems to process the same finger, one tap would count twice. The expected totals
// rise by exactly one per tap while a current system exists.
TEST_F(UiTest, OnlyTheCurrentEventSystemProcessesThePointer) {
    cv::SceneObject& first = make_event_system();
    cv::SceneObject& second = make_event_system();
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& button = make_image(canvas, "B", {0, 0}, {100, 100}).add_component<cv::ui::Button>();
    int clicks = 0;
    (void)button.on_click().subscribe([&] { ++clicks; });

    // The system created first stays current when a second one appears.
    EXPECT_EQ(cv::ui::EventSystem::current(), first.get_component<cv::ui::EventSystem>());
    tap(px(50, 50));
    EXPECT_EQ(clicks, 1);

    // Deactivating the current system hands over to the other active one, without destroying
    // anything.
    first.set_active(false);
    EXPECT_EQ(cv::ui::EventSystem::current(), second.get_component<cv::ui::EventSystem>());
    tap(px(50, 50));
    EXPECT_EQ(clicks, 2);

    // The first system still exists but is inactive, so it does not take over again: current() is
    // null and the last tap goes unheard.
    scene_.destroy(second);
    EXPECT_EQ(cv::ui::EventSystem::current(), nullptr);
    tap(px(50, 50));
    EXPECT_EQ(clicks, 2);
}

// is_interactable() is the combined answer, from the button's own flag and the groups above it,
// while interactable() returns the flag alone.
TEST_F(UiTest, ButtonInteractabilityCombinesItsFlagAndGroups) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& group = canvas.add_component<cv::ui::CanvasGroup>();
    cv::SceneObject& b = make_image(canvas, "B", {0, 0}, {100, 100});
    auto& button = b.add_component<cv::ui::Button>();
    EXPECT_TRUE(button.is_interactable());
    group.set_interactable(false);
    EXPECT_FALSE(button.is_interactable());
    EXPECT_TRUE(button.interactable());  // its own flag is untouched
    // This group sits on the button's own object and cuts off the canvas group, which is still
    // switched off. Its own interactable setting is on by default, so the result turns true.
    b.add_component<cv::ui::CanvasGroup>().set_ignore_parent_groups(true);
    EXPECT_TRUE(button.is_interactable());
}

// The outer values go on the canvas and the inner ones on a panel below it. The want values are
// those expected at a leaf that has no group of its own.
struct GroupCase {
    const char* name;
    float outer_alpha, inner_alpha;
    bool outer_interactable, inner_interactable, inner_ignores;
    float want_alpha;
    bool want_interactable;
};

class Groups : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(Groups, CombineDownTheHierarchy) {
    const GroupCase& c = GetParam();
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& outer = canvas.add_component<cv::ui::CanvasGroup>();
    outer.set_alpha(c.outer_alpha);
    outer.set_interactable(c.outer_interactable);
    cv::SceneObject& panel = make_element(canvas, "Panel", {0, 0}, {10, 10});
    auto& inner = panel.add_component<cv::ui::CanvasGroup>();
    inner.set_alpha(c.inner_alpha);
    inner.set_interactable(c.inner_interactable);
    inner.set_ignore_parent_groups(c.inner_ignores);
    cv::SceneObject& leaf = make_image(panel, "Leaf", {0, 0}, {10, 10});

    const cv::ui::GroupState s = cv::ui::group_state(leaf);
    EXPECT_FLOAT_EQ(s.alpha, c.want_alpha);
    EXPECT_EQ(s.interactable, c.want_interactable);
    // No case changes the raycast setting, so this checks that the default survives the combining.
    EXPECT_TRUE(s.blocks_raycasts);
    // The walk down the tree agrees with the walk up.
    const cv::ui::GroupState down =
        cv::ui::fold_groups(cv::ui::fold_groups(cv::ui::fold_groups({}, canvas), panel), leaf);
    // The fold starts from a default state and must run from root to leaf. With 0.2 outside and
    // 0.5 inside and parents ignored, the panel's step discards the 0.2 gathered so far and leaves
    // 0.5; in the reverse order there would be nothing to discard yet.
    EXPECT_FLOAT_EQ(down.alpha, s.alpha);
    EXPECT_EQ(down.interactable, s.interactable);
    // Drawn alpha multiplies the image's own.
    auto& image = *leaf.get_component<cv::ui::Image>();
    // With both group alphas at 0.5 the groups give 0.25, and the image's own 0.5 brings the drawn
    // alpha to 0.125.
    image.set_alpha(0.5f);
    EXPECT_FLOAT_EQ(image.drawn_alpha(), 0.5f * c.want_alpha);
}

// Alphas multiply and the interactable flags are joined by "and". In the ignoring case the outer
// 0.2 and its false flag both vanish, giving 0.5 and true instead of 0.1 and false. In the clamped
// case -1 counts as 0, so the product is 0 and not -2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Groups,
    ::testing::Values(GroupCase{"both_full", 1, 1, true, true, false, 1, true},
                      GroupCase{"alphas_multiply", 0.5f, 0.5f, true, true, false, 0.25f, true},
                      GroupCase{"outer_not_interactable", 1, 1, false, true, false, 1, false},
                      GroupCase{"inner_not_interactable", 1, 1, true, false, false, 1, false},
                      GroupCase{"ignoring_parents_drops_the_outer", 0.2f, 0.5f, false, true, true, 0.5f,
                                true},
                      GroupCase{"clamped_alpha", 2.0f, -1.0f, true, true, false, 0, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(UiTest, AnInputScriptClickPressesTheNamedElement) {
    make_event_system();
    // Play Button is centred on (500, 450) in canvas units, which is pixel (250, 735) on this
    // screen: both are halved, and y is counted from the top, 960 - 225. A click that skipped the
    // scale would miss the element.
    ASSERT_TRUE(input_.set_screen_size({540, 960}));  // the scaler halves every element
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& play = make_image(canvas, "Play Button", {400, 400}, {600, 500}).add_component<cv::ui::Button>();
    auto& other = make_image(canvas, "Other", {0, 0}, {100, 100}).add_component<cv::ui::Button>();
    int plays = 0;
    int others = 0;
    (void)play.on_click().subscribe([&] { ++plays; });
    (void)other.on_click().subscribe([&] { ++others; });

    // Each line is a time, an action and a name. The name runs to the end of the line, so it may
    // contain spaces.
    auto script = cv::InputScript::parse("0.05 click Play Button\n0.2 click Missing\n");
    ASSERT_TRUE(script) << script.error();
    // The parsed script is moved into the source, so script must not be read after this line. The
    // source lives in input_, and the reference is kept to set the resolver and to ask whether it
    // finished.
    auto& source = input_.emplace_source<cv::ScriptedPointerSource>(std::move(script).value());
    source.set_element_resolver(cv::ui::element_resolver(scene_));
    // The capture has to exist before the frames run, or the error logged for the missing name
    // would not be counted.
    cv::log::Capture capture;
    // The frames must carry the clock past 0.2, the last time in the script; the check on
    // finished() below confirms that they did.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(source.finished());
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);  // the unknown name
}

}  // namespace
