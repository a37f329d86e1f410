/*
 * Hangs an opponent team manager under the given parent and hands it plain pointers to the
 * league's teams and visuals, so that data has to outlive the manager.
 */
#include "content/templates/League.h"

#include "content/LeagueContent.h"
#include "game/league/OpponentTeamManager.h"
#include "platform/core/scene.h"

namespace templates {

OpponentTeamManager& AddOpponentTeamManager(cv::SceneObject& parent, const LeagueContent& league) {
    auto& manager =
        parent.scene().create_object(kOpponentTeamManager, &parent).add_component<OpponentTeamManager>();
    manager.m_opponentTeamsData = league.teams.get();
    manager.m_opponentVisualsData = league.visuals.get();
    return manager;
}

}  // namespace templates
