#pragma once
// Forward declarations of platform/tween, for headers that only hold handles.
#include <cstdint>

namespace cv {
enum class Ease : std::uint8_t;
enum class LoopType : std::uint8_t;
enum class UpdateType : std::uint8_t;
enum class RotateMode : std::uint8_t;
enum class Axis : std::uint8_t;
class Tween;
class Sequence;
class TweenManager;
}  // namespace cv
