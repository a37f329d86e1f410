#pragma once
// Private to platform/tween: one pooled tween. Records live in fixed blocks so that a reference
// stays valid while callbacks create more tweens; a killed record is released only once no walk
// or operation of the manager is under way.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <variant>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"

namespace cv {

class Transform;

enum class TweenKind : std::uint8_t { Tweener, Sequence, Callback };

enum class RecordState : std::uint8_t { Free, Live, Dead };

// What a tweener writes.
enum class Property : std::uint8_t {
    None,
    Float,
    Int,
    Vec2,
    Vec3,
    Color,
    Alpha,  // the alpha of a colour, the rest left as the target has it
    Position,
    LocalPosition,
    PositionAxis,  // one axis, the others left as they are
    LocalPositionAxis,
    Scale,
    Rotation,  // Euler angles or axis additions, by rotate_mode
    LocalRotation,
    RotationQuat,
    LocalRotationQuat,
    PathOffset,  // punch and shake: local position plus an offset along `path`
};

struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
};
struct IntAccess {
    std::function<int()> get;
    std::function<void(int)> set;
};
struct Vec2Access {
    std::function<glm::vec2()> get;
    std::function<void(glm::vec2)> set;
};
struct Vec3Access {
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
};
struct ColorAccess {
    std::function<glm::vec4()> get;
    std::function<void(glm::vec4)> set;
};
using Access = std::variant<std::monostate, FloatAccess, IntAccess, Vec2Access, Vec3Access, ColorAccess>;

// A piece of a sequence: a tween (or a callback record) at `start` seconds of the timeline.
struct SequenceItem {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    double start = 0.0;
    double length = 0.0;
    bool callback = false;
};

inline constexpr std::uint32_t kNoRecord = 0xffffffffu;

struct TweenRecord {
    // Identity.
    std::uint32_t generation = 0;
    RecordState state = RecordState::Free;
    TweenKind kind = TweenKind::Tweener;
    Property property = Property::None;
    std::uint32_t parent = kNoRecord;  // the sequence this is a piece of
    std::uint32_t moves = 0;  // bumped on every move, so a callback that moves the tween stops the rest

    // Settings.
    UpdateType update = UpdateType::Normal;
    LoopType loop_type = LoopType::Restart;
    Ease ease = kDefaultEase;
    RotateMode rotate_mode = RotateMode::Fast;
    Axis axis = Axis::X;
    bool relative = false;
    bool is_from = false;
    bool fixed_start = false;  // the start value was given, not read
    bool auto_kill = true;
    bool linked = false;
    int loops = 1;
    double duration = 0.0;  // one loop; a sequence's timeline length
    float delay = 0.0f;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    const void* target = nullptr;
    Lifetime link;
    EaseCurve curve;

    // Run state.
    bool playing = true;
    bool captured = false;  // start and end values resolved
    bool begun = false;     // on_start has run
    bool complete = false;
    bool at_end = false;  // zero-duration tweens: showing the end rather than the start
    double delay_left = 0.0;
    double pos = 0.0;  // seconds into the loops, 0 .. duration * loops

    // Values. Scalars use x; rotations keep Euler degrees in start / end.
    Transform* transform = nullptr;
    double given_s = 0.0;  // float and int tweens, in double so that large counts stay exact
    double start_s = 0.0;
    double end_s = 0.0;
    glm::vec4 given{0.0f};
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    glm::quat given_q{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat start_q{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat end_q{1.0f, 0.0f, 0.0f, 0.0f};
    Access access;
    std::vector<glm::vec3> path;  // punch and shake waypoints (offsets), first and last zero

    // Sequences.
    std::vector<SequenceItem> items;
    double last_start = 0.0;  // where join puts its piece
    double applied = -1.0;    // timeline position the pieces show; -1 before the start
    std::int64_t leg = 0;     // loop the pieces show

    TweenCallback on_start;
    TweenCallback on_update;
    TweenCallback on_step_complete;
    TweenCallback on_complete;
    TweenCallback on_kill;
};

}  // namespace cv
