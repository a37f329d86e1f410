#pragma once
// Ratios between the screen and the reference screen the touch values are authored for
// (1080 x 1920, portrait).
#include <glm/vec2.hpp>

class InputNormalizer {
public:
    // (width / screen width, height / screen height).
    static glm::vec2 GetNormalizer(float width = 1080.0f, float height = 1920.0f);
    // Screen width / with.
    static float GetWithNormalizer(float with = 1080.0f);
    // Screen height / height.
    static float GetHeightNormalizer(float height = 1920.0f);
};
