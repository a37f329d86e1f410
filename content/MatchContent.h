#pragma once
// The match states' authored views and placements, from content/data/match_states.json: the camera
// section of the versus, match intro and gameplay views (by their names in camera_sections.json)
// and where the user and the opponent stand for the versus view.
#include <filesystem>

#include "platform/core/result.h"

class CameraContent;
class GameContent;

// Fills the content's match states. A missing or malformed file, a camera name that no section
// carries, or a state of the table that is not the class its name says is a failure naming the
// file and the member.
cv::Result<void> LoadMatchStates(const std::filesystem::path& file, const CameraContent& cameras,
                                 GameContent& content);
