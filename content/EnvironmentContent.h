#pragma once
// The training environments of content/data/environments.json, in rotation order, with the court
// materials they own.
#include <filesystem>

#include "content/CameraContent.h"
#include "game/game_flow/EnvironmentSetHolder.h"
#include "platform/core/result.h"

class EnvironmentContent {
public:
    EnvironmentSetHolder holder;
};

// A missing or malformed file, no environment, a camera section that `cameras` does not hold or a
// colour that is not four numbers from 0 to 1 is a failure naming the file and the member.
cv::Result<EnvironmentContent> LoadEnvironmentContent(const std::filesystem::path& file,
                                                      const CameraContent& cameras);
