#pragma once
// One category group's pose pictures for the player card: sprite names the UI renderer draws.
#include <string>
#include <vector>

#include "platform/json/forward.h"

struct CardScreenShots {
    std::vector<std::string> poses;

    void read(cv::json::Reader& r);
    bool operator==(const CardScreenShots&) const = default;
};
