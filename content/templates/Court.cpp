/*
 * Assembles a court from its component and physical pieces, and fills the engine's template
 * library with the level's templates.
 */
#include "game/game_flow/Court.h"

#include "content/templates/Basketball.h"
#include "content/templates/Templates.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"

namespace templates {

cv::Template Court() {
    return {kCourt, [](cv::SceneObject& root) {
                root.set_tag("Court");
                // The leading :: selects the component class, because plain Court here names this
                // function.
                auto& court = root.add_component<::Court>();
                AddCourtPieces(root);
                // Must follow AddCourtPieces, which creates the child under exactly this name.
                if (cv::SceneObject* floor = root.find_child("Floor"))
                    court.m_courtRenderer = floor->get_component<cv::Renderer>();
            }};
}

void RegisterAll() {
    cv::templates().add(LevelRoot());
    cv::templates().add(Court());
    cv::templates().add(ShootBarCanvas());
    cv::templates().add(StaminaBarCanvas());
    cv::templates().add(MatchManager());
    RegisterBasketball();
}

}  // namespace templates
