#pragma once
// TweenManager: the engine module that owns and runs every tween.
//
//   engine.add_module<cv::TweenManager>();
//   auto* tweens = engine.module<cv::TweenManager>();
//
// It runs fixed-update tweens before each physics step (the frame's step 2) and normal and
// unscaled tweens and delayed calls in the frame's tween pass (step 5), each group in creation
// order. Game code usually goes through the free functions of tweens.h, which use the current
// engine's manager.
//
// Cost: tween records are pooled in blocks and reused; once the pool and its lists have grown,
// running, finishing and killing tweens allocate nothing. A std::function set at creation may
// allocate then (a capture bigger than two pointers).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace cv {

class Transform;
struct TweenRecord;
enum class Property : std::uint8_t;

class TweenManager : public EngineModule {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- Value tweens. The start is read from `get` when the tween starts.
    Tween to_float(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    // Rounded to the nearest integer (halves to even) at each write.
    Tween to_int(std::function<int()> get, std::function<void(int)> set, int end, float duration);
    Tween to_vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                  float duration);
    Tween to_vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                  float duration);
    // Colours are rgba in 0..1.
    Tween to_color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                   float duration);
    // Only the alpha moves; each write keeps the colour the target has then.
    Tween to_alpha(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float end_alpha,
                   float duration);
    // From a given start rather than a read one.
    Tween value_float(float from, float to, float duration, std::function<void(float)> set);
    Tween value_int(int from, int to, float duration, std::function<void(int)> set);

    // --- Transform tweens: targeted at the transform and linked to its object's lifetime.
    Tween move(Transform& t, glm::vec3 end, float duration);
    Tween move_local(Transform& t, glm::vec3 end, float duration);
    Tween move_axis(Transform& t, Axis axis, float end, float duration);
    Tween move_local_axis(Transform& t, Axis axis, float end, float duration);
    // Euler degrees, in the transform's convention.
    Tween rotate(Transform& t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween rotate_local(Transform& t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    // The shortest arc between the two rotations.
    Tween rotate_quaternion(Transform& t, glm::quat end, float duration);
    Tween rotate_local_quaternion(Transform& t, glm::quat end, float duration);
    Tween scale(Transform& t, glm::vec3 end, float duration);
    Tween scale_uniform(Transform& t, float end, float duration);
    // Local position out along `punch` and back like a spring: vibrato swings per second,
    // elasticity 0..1 how far each swing goes back past the start. Ends where it began.
    Tween punch_position(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
    // Local position jolted about: strength per axis (metres), vibrato jolts per second,
    // randomness 0..180 degrees of change of direction between jolts, fading out if asked.
    // Ends where it began. Draws its directions from the engine's random source at creation.
    Tween shake_position(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fade_out = true);

    // --- Sequences and delayed calls.
    Sequence sequence();
    // `fn` runs once `seconds` have passed, in scaled game time unless ignore_time_scale.
    Tween delayed_call(float seconds, TweenCallback fn, bool ignore_time_scale = false);

    // --- By target (standalone tweens and sequences; pieces of a sequence go with it).
    // Each returns how many tweens it touched.
    int kill_target(const void* target, bool complete = false);
    int complete_target(const void* target, bool with_callbacks = true);
    int pause_target(const void* target);
    int play_target(const void* target);
    [[nodiscard]] int count_target(const void* target) const;
    void kill_all(bool complete = false);

    // Live tweens, pieces of sequences included.
    [[nodiscard]] std::size_t active_count() const;
    [[nodiscard]] std::size_t pool_capacity() const;
    // Grows the pool and its lists ahead of a burst of tweens.
    void reserve(std::size_t tweens);

    void before_physics(float fixed_dt) override;
    void after_update(float dt, float unscaled_dt) override;

private:
    friend class Tween;
    friend class Sequence;

    // Held by every walk and every operation that may run callbacks: killed records are
    // released only when the last one ends, so indices and references stay good meanwhile.
    class Guard {
    public:
        explicit Guard(TweenManager& m) : m_(m) { ++m_.busy_; }
        ~Guard() {
            if (--m_.busy_ == 0) m_.release_dead();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        TweenManager& m_;
    };

    TweenRecord& rec(std::uint32_t index) const;
    TweenRecord* find(std::uint32_t index, std::uint32_t generation) const;
    Tween handle(std::uint32_t index);
    // Which of a record's lists the new tween fills: a sequence its pieces, a path tween its points.
    enum class Lists : std::uint8_t { None, Items, Path };
    std::uint32_t allocate(Lists lists = Lists::None);
    std::uint32_t create_tweener(Property property, float duration);
    Tween transform_tween(Transform& t, Property property, glm::vec4 end, float duration);
    Tween path_tween(Transform& t, float duration);

    void run(bool fixed, float dt, float unscaled_dt);
    void advance(std::uint32_t index, double dt);
    void begin(std::uint32_t index, bool fire);
    void capture(TweenRecord& r);
    void write(std::uint32_t index);
    void move_to(std::uint32_t index, double target, bool fire, bool force_end);
    void move_sequence(std::uint32_t index, double target, bool fire);
    void move_pieces(std::uint32_t index, double from, double to, bool fire);
    void rewind_pieces(std::uint32_t index);
    void complete_record(std::uint32_t index, bool with_callbacks);
    void restart_record(std::uint32_t index, bool include_delay);
    void kill_record(std::uint32_t index, bool fire_on_kill);
    bool call(std::uint32_t index, std::uint32_t generation, TweenCallback TweenRecord::*slot);
    bool link_ended(std::uint32_t index);
    void release_dead();

    // Sequence building.
    void add_piece(std::uint32_t sequence, Tween piece, double at, bool set_last, bool prepend);
    void add_callback(std::uint32_t sequence, TweenCallback fn, double at, bool prepend_shift);
    void add_interval(std::uint32_t sequence, double seconds, bool prepend);
    bool editable(std::uint32_t sequence, const char* what);

    static constexpr std::uint32_t kBlockBits = 8;  // 256 records a block
    std::vector<std::unique_ptr<TweenRecord[]>> blocks_;
    std::uint32_t size_ = 0;  // records handed out so far (live, dead or free)
    // Released records, reused first, by the lists they kept room in (indexed by Lists).
    std::array<std::vector<std::uint32_t>, 3> free_;
    std::vector<std::uint32_t>
        active_;                       // live records in creation order (pieces leave it at the next release)
    std::vector<std::uint32_t> dead_;  // killed, released when nothing walks
    std::size_t live_ = 0;
    int busy_ = 0;  // walks and operations under way
    bool compact_ = false;
};

}  // namespace cv
