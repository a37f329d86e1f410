#pragma once
// Tween and Sequence: small handles to tweens that live in the TweenManager's pool.
//
//   cv::Tween t = cv::tween::scale_uniform(button, 0.96f, 0.2f)
//                     .set_ease(cv::Ease::InFlash)
//                     .on_complete([this] { ... });
//   t.kill();            // a stale or empty handle does nothing: handles carry a generation
//
// Rules the game's timings depend on:
// - A tween starts on its first update after creation; the frame in which it was made counts
//   (created in an update hook, it first moves in that frame's tween pass). One made inside a
//   tween callback first moves in the next pass.
// - Start values are read when the tween starts (after its delay), so a piece of a sequence
//   starts from where the pieces before it left the target.
// - Delays run on the tween's own clock (scaled unless the update type says otherwise).
// - Duration 0 completes on the first update. With loops, completion comes after the last loop;
//   -1 loops run forever; yoyo loops run backwards in time, so the easing plays in reverse.
// - Callbacks run on the frame the tween reaches them, in this order: on_update, on_step_complete
//   (once per loop finished), on_complete; then a finished tween is killed (on_kill).
// - A tween linked to a lifetime (every transform tween is linked to its object) is killed as
//   soon as that lifetime ends, before it writes again, and none of its callbacks run.
// - Killing or creating tweens inside any callback is safe.
#include <cstdint>
#include <functional>

#include "platform/core/lifetime.h"
#include "platform/tween/easing.h"

namespace cv {

class TweenManager;
struct TweenRecord;

enum class LoopType : std::uint8_t {
    Restart,      // each loop starts again from the start
    Yoyo,         // every second loop runs backwards
    Incremental,  // each loop continues from the previous end (value tweens only)
};

enum class UpdateType : std::uint8_t {
    Normal,    // the frame's tween pass, scaled game time
    Unscaled,  // the frame's tween pass, ignoring the time scale
    Fixed,     // before each physics step, by the fixed step
};

enum class RotateMode : std::uint8_t {
    Fast,           // per axis the shortest way, never beyond 360 degrees
    FastBeyond360,  // each Euler angle straight to the given value, whole turns included
    WorldAxisAdd,   // adds the given angles about the world axes
    LocalAxisAdd,   // adds the given angles about the object's own axes
};

enum class Axis : std::uint8_t { X, Y, Z };

using TweenCallback = std::function<void()>;

class Tween {
public:
    Tween() = default;

    // True while the tween exists: not yet finished and not killed (a finished tween with
    // auto-kill off stays active until killed).
    [[nodiscard]] bool is_active() const;
    // Active, not paused and not finished.
    [[nodiscard]] bool is_playing() const;
    [[nodiscard]] bool is_complete() const;
    // Seconds of one loop (without delay), or of all loops when include_loops is set (-1 for
    // infinite loops).
    [[nodiscard]] float duration(bool include_loops = false) const;
    // Seconds played since the start (all loops, without delay).
    [[nodiscard]] float elapsed() const;
    [[nodiscard]] int completed_loops() const;
    // False for the empty handle; a stale handle stays valid() but is not active.
    [[nodiscard]] bool valid() const { return generation_ != 0; }
    bool operator==(const Tween& other) const = default;

    // Settings: only before the tween starts, except callbacks, which may change at any time.
    Tween& set_ease(Ease e);
    Tween& set_ease(Ease e, float overshoot_or_amplitude, float period = kDefaultPeriod);
    Tween& set_ease_curve(EaseCurve curve);
    // loops: 1 plays once, -1 forever.
    Tween& set_loops(int loops, LoopType type = LoopType::Restart);
    Tween& set_delay(float seconds);
    Tween& set_update(UpdateType type);
    // The end value counts from the value read at the start.
    Tween& set_relative(bool relative = true);
    // Runs from the end value back to the current one; the target jumps to the end value now.
    Tween& from();
    // Any address: kill / complete / pause by target find the tween through it. Transform
    // tweens target their transform.
    Tween& set_target(const void* target);
    // Killed without callbacks once this lifetime ends.
    Tween& set_link(Lifetime lifetime);
    // Off: a finished tween stays (complete) until killed, and can be restarted.
    Tween& set_auto_kill(bool auto_kill);

    // Callbacks replace the previous one of their kind; add_on_complete runs after it.
    Tween& on_start(TweenCallback fn);
    Tween& on_update(TweenCallback fn);
    Tween& on_step_complete(TweenCallback fn);
    Tween& on_complete(TweenCallback fn);
    Tween& add_on_complete(TweenCallback fn);
    Tween& on_kill(TweenCallback fn);

    // Control. Pieces of a sequence are controlled through their sequence (a warning says so),
    // except kill, which removes the piece.
    void kill(bool complete_first = false);
    // Jumps to the end (of the current loop when loops are infinite) and finishes. Without
    // callbacks no on_update, on_step_complete, on_complete or sequence callback runs; on_kill
    // still does.
    void complete(bool with_callbacks = true);
    void pause();
    void play();
    // Back to the start, the delay again included when include_delay is set, and playing.
    void restart(bool include_delay = true);

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* live_manager() const;
    TweenRecord* record() const;

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: no tween
};

// A timeline of tweens, intervals and callbacks; itself a tween (loops, ease, callbacks...).
// Its easing defaults to Linear. Pieces can be added only before it starts.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything so far.
    Sequence& append(Tween piece);
    // Together with the last appended (or inserted) piece: at its start.
    Sequence& join(Tween piece);
    // At `seconds` from the start.
    Sequence& insert(float seconds, Tween piece);
    // Before everything; the rest moves later by the piece's length.
    Sequence& prepend(Tween piece);
    Sequence& append_interval(float seconds);
    Sequence& prepend_interval(float seconds);
    Sequence& append_callback(TweenCallback fn);
    Sequence& insert_callback(float seconds, TweenCallback fn);
    Sequence& prepend_callback(TweenCallback fn);

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : Tween(manager, index, generation) {}
};

}  // namespace cv
