#pragma once
// The league's manager in the game scene, over the authored league.
class LeagueContent;
class OpponentTeamManager;
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kOpponentTeamManager = "OpponentTeamManager";

OpponentTeamManager& AddOpponentTeamManager(cv::SceneObject& parent, const LeagueContent& league);

}  // namespace templates
