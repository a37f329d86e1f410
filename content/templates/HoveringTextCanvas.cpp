/*
 * Builds the floating message screen: a canvas that starts disabled, a centred holder with two
 * texts in it, and a controller on the holder that gets pointers to both texts and the canvas.
 */
#include "content/templates/FeedbackCanvases.h"
#include "content/templates/FeedbackUi.h"
#include "game/presentation/HoveringTextCanvasController.h"

namespace templates {

void AddHoveringTextCanvas(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    // Built as not hidden, so the group keeps its alpha; only the canvas component is switched
    // off.
    cv::SceneObject& canvas = ui::Canvas(parent, kHoveringTextCanvas, kHoveringTextSortOrder, false);
    // Off until a message comes; it never takes a touch.
    canvas.get_component<cv::ui::Canvas>()->set_enabled(false);
    canvas.get_component<cv::ui::CanvasGroup>()->set_blocks_raycasts(false);

    cv::SceneObject& message = ui::Element(canvas, "HoveringMessage",
                                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 140}, {0, 0}});
    // Same box and font size as the message, moved 5 right and 5 down; change both texts together.
    cv::ui::Text& shadow =
        ui::Text(message, "Shadow", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {5, -5}}, "", 72.0f,
                 {0.0f, 0.0f, 0.0f, 0.5f});
    cv::ui::Text& text = ui::Text(message, "Message", ui::Stretch(), "", 72.0f);

    auto& controller = message.add_component<HoveringTextCanvasController>();
    controller.TargetPosition = {0.0f, 300.0f, 0.0f};
    controller.HoveringText = &text;
    controller.HoveringTextShadow = &shadow;
    controller.ParentCanvas = canvas.get_component<cv::ui::Canvas>();
}

}  // namespace templates
