// The match clock of the match level, spawned as one of its pieces (levels.json): a level without
// it has no clock.
#include "game/game_flow/MatchManager.h"

#include "content/templates/Templates.h"
#include "platform/core/scene_object.h"

namespace templates {

cv::Template MatchManager() {
    return {kMatchManager, [](cv::SceneObject& root) {
                // A minute of real time for the quarter; the remote MATCH_LENGTH may say otherwise.
                root.add_component<::MatchManager>().m_levelLength = 60.0f;
            }};
}

}  // namespace templates
