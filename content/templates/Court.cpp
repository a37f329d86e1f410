#include "content/templates/Basketball.h"
#include "content/templates/Templates.h"
#include "game/game_flow/Court.h"
#include "platform/core/scene.h"

namespace templates {

cv::Template Court() {
    return {kCourt, [](cv::SceneObject& root) {
                root.set_tag("Court");
                root.add_component<::Court>();
                AddCourtPieces(root);
            }};
}

void RegisterAll() {
    cv::templates().add(LevelRoot());
    cv::templates().add(Court());
    cv::templates().add(ShootBarCanvas());
    cv::templates().add(StaminaBarCanvas());
    RegisterBasketball();
}

}  // namespace templates
