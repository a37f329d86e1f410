// The banner-aware container resizers, the scaler match rule and the duplicate event system guard.
#include <vector>

#include "game/presentation/CanvasContainerResizer.h"
#include "game/presentation/CanvasContainerResizerManager.h"
#include "game/presentation/EventSystemDuplicateHelper.h"
#include "game/presentation/ScreenMatchUpdater.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "tests/canvas/canvas_fixture.h"

namespace {

using canvastest::CanvasTest;

// Checks three layout helpers on a live scene: container resizers that make room for a banner, the
// rule that picks the scaler's match value, and the helper that removes other event systems.
// Resizers register with their manager in the start pass, so tests step a frame before they expect
// a container to follow UpdateCanvasScales; the manager keeps the banner state for those that
// register later. The manager, the scaler updater and the event system helper already act inside
// add_component, so whatever they are to find must exist before that call.
class Resizers : public CanvasTest {
protected:
    void SetUp() override {
        canvas_ = &make_canvas("Canvas");
        manager_ = &scene_.create_object("Resizers").add_component<CanvasContainerResizerManager>();
    }

    // A container with authored horizontal offsets, so that they can be seen to stay.
    CanvasContainerResizer& make_resizer(const std::string& name) {
        cv::SceneObject& o = make_container(*canvas_, name);
        auto& rt = *o.get_component<cv::ui::RectTransform>();
        rt.set_offset_min({15, 0});
        rt.set_offset_max({-25, 0});
        return o.add_component<CanvasContainerResizer>();
    }

    // With stretched anchors offset_min.y is the gap above the canvas bottom, and offset_max.y is
    // negative when the top edge is lowered: bottom 200 and top -60 leave 1920 - 200 - 60 = 1660
    // units of height.
    static void expect_offsets(const CanvasContainerResizer& r, float bottom, float top) {
        const auto& rt = *r.object().get_component<cv::ui::RectTransform>();
        EXPECT_FLOAT_EQ(rt.offset_min().x, 15);
        EXPECT_FLOAT_EQ(rt.offset_max().x, -25);
        EXPECT_FLOAT_EQ(rt.offset_min().y, bottom);
        EXPECT_FLOAT_EQ(rt.offset_max().y, top);
    }

    cv::SceneObject* canvas_ = nullptr;
    CanvasContainerResizerManager* manager_ = nullptr;
};

TEST_F(Resizers, ABannerLiftsEveryContainerBottomAndTakingItAwayPutsThemBack) {
    CanvasContainerResizer& a = make_resizer("A");
    CanvasContainerResizer& b = make_resizer("B");
    // Container a keeps the defaults, seen below as 120 at the bottom and 0 at the top; b's own
    // values replace them while a banner shows.
    b.OffsetTop = -60;
    b.OffsetBottom = 200;
    step();
    ASSERT_EQ(CanvasContainerResizerManager::Instance(), manager_);
    EXPECT_EQ(manager_->Resizers.size(), 2u);
    expect_offsets(a, 0, 0);

    manager_->UpdateCanvasScales(true);
    expect_offsets(a, 120, 0);
    expect_offsets(b, 200, -60);
    // On the screen: the container's bottom edge is 120 units up, its top where it was.
    const cv::ui::Rect r = a.object().get_component<cv::ui::RectTransform>()->canvas_rect();
    EXPECT_FLOAT_EQ(r.min.y, 120);
    EXPECT_FLOAT_EQ(r.max.y, 1920);

    manager_->UpdateCanvasScales(false);
    expect_offsets(a, 0, 0);
    expect_offsets(b, 0, 0);
}

TEST_F(Resizers, AContainerCreatedWhileABannerShowsIsLaidOutForItAtOnce) {
    // No container is registered yet, so this call just records the state, which Late then picks
    // up when it registers.
    manager_->UpdateCanvasScales(true);
    step();
    CanvasContainerResizer& late = make_resizer("Late");
    expect_offsets(late, 0, 0);  // registers when it first becomes active: the next start pass
    step();
    expect_offsets(late, 120, 0);
    EXPECT_EQ(manager_->Resizers.size(), 1u);

    manager_->UpdateCanvasScales(false);
    expect_offsets(late, 0, 0);
}

TEST_F(Resizers, ContainersFoundAtCreationAreListedOnceAndDestroyedOnesLeave) {
    // Resizers that exist before the manager are found when it is created, and their own
    // registration does not list them twice.
    scene_.destroy(manager_->object());
    // manager_ dangles now, so the test goes on with a reference of its own. No frame runs before
    // the new manager is created, so Early has not yet tried to register by itself.
    CanvasContainerResizer& early = make_resizer("Early");
    auto& manager = scene_.create_object("Resizers2").add_component<CanvasContainerResizerManager>();
    EXPECT_EQ(CanvasContainerResizerManager::Instance(), &manager);
    EXPECT_EQ(manager.Resizers.size(), 1u);
    step();
    EXPECT_EQ(manager.Resizers.size(), 1u);

    scene_.destroy(early.object());
    EXPECT_TRUE(manager.Resizers.empty());
    manager.UpdateCanvasScales(true);  // nothing left to touch, and no fault
    EXPECT_TRUE(manager.BannerEnabled());
}

TEST_F(Resizers, ASecondManagerRemovesItselfAndResizersUseTheSurvivor) {
    cv::SceneObject& other = scene_.create_object("OtherResizers");
    // The component is already gone when add_component returns, so the returned reference must not
    // be kept.
    other.add_component<CanvasContainerResizerManager>();
    EXPECT_EQ(other.get_component<CanvasContainerResizerManager>(), nullptr);
    EXPECT_EQ(CanvasContainerResizerManager::Instance(), manager_);

    manager_->UpdateCanvasScales(true);
    CanvasContainerResizer& r = make_resizer("R");
    step();
    expect_offsets(r, 120, 0);
    EXPECT_EQ(manager_->Resizers.size(), 1u);
}

TEST_F(CanvasTest, AResizerWithoutAManagerKeepsItsLayoutWithAnErrorLine) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& o = make_container(canvas, "Lonely");
    o.add_component<CanvasContainerResizer>();
    // The capture starts after the component is added, so the one error counted comes from the
    // start pass.
    cv::log::Capture capture;
    step();
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
    EXPECT_FLOAT_EQ(o.get_component<cv::ui::RectTransform>()->offset_min().y, 0);
}

// One device for ScreenMatch. The name becomes part of the test name, so it must be unique and
// hold just letters, digits and underscores; screen is width by height, and want is the expected
// match, 0 for width and 1 for height.
struct MatchCase {
    const char* name;
    cv::Platform platform;
    glm::vec2 screen;
    float want;
};

class ScreenMatch : public CanvasTest, public ::testing::WithParamInterface<MatchCase> {
protected:
    // cv::application() hands out shared state by reference, so a platform set by one case would
    // carry over into later tests if TearDown did not put it back.
    void SetUp() override { saved_ = cv::application(); }
    void TearDown() override { cv::application() = saved_; }
    cv::ApplicationInfo saved_;
};

TEST_P(ScreenMatch, MatchesHeightOnlyOnAnIpad) {
    const MatchCase& c = GetParam();
    // Platform and screen size must be in place before the updater is added, because it sets the
    // match on creation.
    cv::application().platform = c.platform;
    ASSERT_TRUE(input_.set_screen_size(c.screen));
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& scaler = *canvas.get_component<cv::ui::CanvasScaler>();
    // 0.5 is a marker that no case expects, so a write by the updater shows; it is put back before
    // each later check.
    scaler.set_match_width_or_height(0.5f);
    canvas.add_component<ScreenMatchUpdater>();
    EXPECT_EQ(scaler.match_width_or_height(), c.want);  // set when created

    scaler.set_match_width_or_height(0.5f);
    step();
    EXPECT_EQ(scaler.match_width_or_height(), c.want);  // and again when first active
    scaler.set_match_width_or_height(0.5f);
    step();
    EXPECT_EQ(scaler.match_width_or_height(), 0.5f);  // not every frame
}

// The cases separate the two conditions: 1536 by 2048 gives 1 on iOS but 0 on Android and in the
// editor, while on iOS the longer 1170 by 2532 screen gives 0. The 2388 by 1668 case shows that a
// tablet held sideways counts too.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenMatch,
                         ::testing::Values(MatchCase{"android_phone", cv::Platform::Android, {1080, 1920}, 0},
                                           MatchCase{
                                               "android_tablet", cv::Platform::Android, {1536, 2048}, 0},
                                           MatchCase{"editor_tablet", cv::Platform::Editor, {1536, 2048}, 0},
                                           MatchCase{"iphone", cv::Platform::IOS, {1170, 2532}, 0},
                                           MatchCase{"ipad", cv::Platform::IOS, {1536, 2048}, 1},
                                           MatchCase{"ipad_landscape", cv::Platform::IOS, {2388, 1668}, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CanvasTest, AScreenMatchUpdaterWithoutAScalerLogsAndCarriesOn) {
    cv::log::Capture capture;
    scene_.create_object("NoScaler").add_component<ScreenMatchUpdater>();
    step();
    EXPECT_EQ(capture.count(cv::log::Level::Error), 2u);  // once when created, once when first active
}

class DuplicateEventSystems : public CanvasTest {
protected:
    cv::SceneObject& make_system(const std::string& name, cv::SceneObject* parent = nullptr) {
        cv::SceneObject& o = scene_.create_object(name, parent);
        o.add_component<cv::ui::EventSystem>();
        return o;
    }
};

TEST_F(DuplicateEventSystems, OnlyTheHelpersEventSystemRemains) {
    cv::SceneObject& first = make_system("First");
    cv::SceneObject& holder = scene_.create_object("Holder");
    cv::SceneObject& nested = make_system("Nested", &holder);
    // Keeper is neither the first nor the last created, so its survival cannot be due to creation
    // order.
    cv::SceneObject& keeper = scene_.create_object("Keeper");
    keeper.add_component<cv::ui::EventSystem>();
    cv::SceneObject& last = make_system("Last");
    // The helper destroys these objects, so their fate is read through weak references; the plain
    // ones dangle afterwards.
    const auto first_life = first.weak_ref();
    const auto nested_life = nested.weak_ref();
    const auto last_life = last.weak_ref();

    keeper.add_component<EventSystemDuplicateHelper>();
    EXPECT_FALSE(first_life);
    EXPECT_FALSE(nested_life);
    EXPECT_FALSE(last_life);
    EXPECT_FALSE(holder.destroyed());  // only the event systems' own objects go
    const auto remaining = scene_.find_all<cv::ui::EventSystem>();
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(&remaining[0]->object(), &keeper);
    EXPECT_EQ(cv::ui::EventSystem::current(), remaining[0]);

    // The survivor runs the pointer.
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& b = make_container(canvas, "Button");
    b.add_component<cv::ui::Image>();
    int clicks = 0;
    (void)b.add_component<cv::ui::Button>().on_click().subscribe([&] { ++clicks; });
    finger_.press({540, 960});
    step();
    finger_.release();
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DuplicateEventSystems, AHelperThatArrivesWithItsTemplateKeepsItsOwn) {
    make_system("Old");
    const cv::Template level{"LevelUi", [](cv::SceneObject& root) {
                                 // The event system is added before the helper, so it is present
                                 // when the helper looks for its own; Old is the one removed,
                                 // although it was there first.
                                 root.add_component<cv::ui::EventSystem>();
                                 root.add_component<EventSystemDuplicateHelper>();
                             }};
    cv::SceneObject& spawned = scene_.instantiate(level);
    const auto remaining = scene_.find_all<cv::ui::EventSystem>();
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(&remaining[0]->object(), &spawned);
}

}  // namespace
