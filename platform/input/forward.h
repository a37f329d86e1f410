#pragma once
// Forward declarations of the pointer input.

namespace cv {

struct PointerFrame;
struct PointerEvent;
class PointerSource;
class ManualPointerSource;
class PointerInput;
struct ScriptEvent;
struct InputScript;
class ScriptedPointerSource;

}  // namespace cv
