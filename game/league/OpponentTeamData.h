#pragma once
// A team's presentation: its name, card graphics, uniform, colours and home court. Authored data;
// every team that exists has one, the user's selectable teams included.
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace cv {
class Material;
}

struct OpponentTeamData {
    int teamId = 0;
    std::string name;
    // Sprite names; an empty logo means the team has none.
    std::string logo;
    std::string jersey;
    // The uniform this team's players wear (a UniformName member's name, "LA_Pumas").
    std::string uniformName;
    // The kit's colours on flat-shaded players and cards.
    glm::vec4 primaryColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 secondaryColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The home court's floor; shared by every court that shows this team.
    std::shared_ptr<cv::Material> courtMaterial;
    std::string teamBackground;
};
