#pragma once
// A shared template scene object: spawning it is up to the reader. Null until authored.
#include "platform/core/template.h"

class SceneObjectVar {
public:
    const cv::Template* Value = nullptr;
};
