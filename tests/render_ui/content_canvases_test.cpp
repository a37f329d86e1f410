// The game's own screens (money bar, settings panel, feedback texts, floating message), built from
// the authored templates and shown: every image finds its drawing and every text draws.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/templates/FeedbackCanvases.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "game/presentation/SettingsUIController.h"
#include "game/presentation/SpriteSoBase.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/CurrencyManager.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/event_system.h"
#include "tests/render_ui/render_ui_fixture.h"

namespace {

using render_ui_test::RenderUiTest;

// Puts an in-memory store and a list of sprite names behind process-wide pointers before each
// test, then builds the screens in the scene inherited from the render fixture. The store and the
// list are members of the fixture, so both pointers are cleared in TearDown, before the objects
// they refer to are destroyed.
class ContentCanvases : public RenderUiTest {
protected:
    void SetUp() override {
        store_ = cv::Store::open_in_memory();
        cv::Store::set_current(store_.get());
        std::ifstream in(std::string(COURTVALE_SOURCE_DIR) + "/content/data/sprites.json");
        // With exceptions off, a missing or malformed file gives a discarded value, which contains
        // no keys, so the assertion below stops the setup instead of a throw.
        const auto sprites = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(sprites.contains("sprites"));
        for (const auto& name : sprites["sprites"]) sprites_.Add(name.get<std::string>());
        SpriteSoBase::Instance = &sprites_;
    }
    void TearDown() override {
        // The objects go first, with one more frame, while the store and the sprite list can still
        // be reached by code that runs as they are torn down.
        scene_.destroy_all();
        step();
        SpriteSoBase::Instance = nullptr;
        cv::Store::set_current(nullptr);
    }

    // Added while the fixture is constructed, so the module is in the engine before SetUp and
    // before the first frame.
    cv::TweenManager& tweens_ = engine_.add_module<cv::TweenManager>();
    std::unique_ptr<cv::Store> store_;
    SpriteSoBase sprites_;
};

TEST_F(ContentCanvases, EveryShownScreenDrawsWithItsOwnDrawings) {
    // Starts before the templates are built, so warnings logged during construction count too.
    cv::log::Capture capture;
    scene_.instantiate(cv::Template{
        "Screens", [](cv::SceneObject& root) {
            root.scene().create_object("EventSystem", &root).add_component<cv::ui::EventSystem>();
            templates::AddCurrencyManager(root);
            templates::AddAnimatedTextCanvas(root);
            templates::AddCurrencyCanvas(root);
            templates::AddHoveringTextCanvas(root);
            templates::AddSettingsCanvas(root);
        }});
    step();
    ASSERT_NE(SettingsUIController::Instance(), nullptr);
    CurrencyCanvasController::Instance()->Show();
    SettingsUIController::Instance()->Show();
    HoveringTextCanvasController::Instance->PlayAnimation("AD IS NOT READY");
    // The frames run before build(), so the vertices show the screens after their animations have
    // had time to play.
    for (int i = 0; i < 30; ++i) step();
    build();

    EXPECT_FALSE(capture.contains("no drawing for the sprite", cv::log::Level::Warning));
    // Counting what was really checked keeps the skips below from passing the test on an empty
    // screen.
    int images = 0;
    int texts = 0;
    for (const auto* image : scene_.find_all<cv::ui::Image>()) {
        const cv::SceneObject* canvas_object =
            cv::ui::canvas_of(image->object()) ? &cv::ui::canvas_of(image->object())->object() : nullptr;
        // An image outside any canvas fails the test, while a text without one is skipped.
        ASSERT_NE(canvas_object, nullptr);
        const bool shown = canvas_object->get_component<cv::ui::Canvas>()->enabled();
        if (!shown || image->color().a <= 0.0f) continue;
        EXPECT_FALSE(vertices_of(image).empty()) << image->object().name();
        // An image with no sprite name needs only vertices; a named one must also be in the atlas.
        if (!image->sprite().empty()) {
            EXPECT_TRUE(render_ui_test::atlas().icons().has(image->sprite())) << image->sprite();
        }
        ++images;
    }
    for (const auto* text : scene_.find_all<cv::ui::Text>()) {
        const cv::ui::Canvas* canvas = cv::ui::canvas_of(text->object());
        if (!canvas || !canvas->enabled() || text->plain_text().empty()) continue;
        // A text faded to 0.01 alpha or less, or scaled to zero width, is not expected to draw.
        if (text->drawn_alpha() <= 0.01f || text->transform().local_scale().x <= 0.0f) continue;
        EXPECT_FALSE(vertices_of(text).empty()) << text->object().name() << ": " << text->text();
        ++texts;
    }
    // The money bar (background, cash icon, settings button), the panel's backdrop, panel, three
    // toggles with their icons and the close button; money, title, labels, X, version, message.
    EXPECT_GE(images, 11);
    EXPECT_GE(texts, 7);
    // The settings toggles show their state's icon.
    const cv::SceneObject* sound = scene_.find_object(templates::kSoundToggle);
    ASSERT_NE(sound, nullptr);
    const auto* icon = sound->find_child("Icon")->get_component<cv::ui::Image>();
    EXPECT_TRUE(icon->sprite() == "ic_sound_on" || icon->sprite() == "ic_sound_off") << icon->sprite();
}

}  // namespace
