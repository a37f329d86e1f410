#pragma once
// The camera views of content/data/camera_sections.json, by name.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "game/game_flow/CameraSection.h"
#include "platform/core/result.h"

class CameraContent {
public:
    std::vector<std::unique_ptr<CameraSection>> sections;

    // Null when no section has this name.
    [[nodiscard]] const CameraSection* Find(std::string_view name) const;
};

// A missing or malformed file, an unnamed or repeated section, an unknown easing or a negative
// duration is a failure naming the file and the member.
cv::Result<CameraContent> LoadCameraContent(const std::filesystem::path& file);
