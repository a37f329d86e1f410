#include "game/services/InputNormalizer.h"

#include "platform/input/pointer_input.h"

// The screen size is never zero (the pointer input refuses one), so these divisions are safe.
glm::vec2 InputNormalizer::GetNormalizer(float width, float height) {
    const glm::vec2 screen = cv::screen_size();
    return {width / screen.x, height / screen.y};
}

float InputNormalizer::GetWithNormalizer(float with) {
    return cv::screen_size().x / with;
}

float InputNormalizer::GetHeightNormalizer(float height) {
    return cv::screen_size().y / height;
}
