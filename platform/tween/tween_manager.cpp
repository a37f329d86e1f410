// The tween pool and its passes.
//
// Map of this file:
//   helpers          loop arithmetic shared by tweeners and sequences
//   pool             allocation, release, the guard that defers release while anything walks
//   creation         value, transform, punch / shake, sequence and delayed-call makers
//   passes           the fixed and frame passes, advancing standalone tweens
//   moving           move_to (every tween), sequences' legs and pieces, writing values
//   control          complete, restart, kill, by target
//   sequence build   append, join, insert, prepend, intervals, callbacks
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_record.h"

namespace cv {
namespace {

// Time that counts as "already there": float frame steps summed in double drift by far less
// (a thousand 0.02 s steps miss 20 s by under a microsecond), and no timing here is that fine.
constexpr double kEpsilon = 1e-5;
// Length given to endless tweens, so the clamp in move_to leaves their position free to grow.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Room a record takes the first time it holds pieces or path points (a shake of a second at 10
// jolts per second is 11 points); it keeps the room when it goes back to the pool.
constexpr std::size_t kItemsAtOnce = 8;
// A path of jolts n holds n + 1 points; longer paths reserve exactly what they need.
constexpr std::size_t kPathAtOnce = 16;

// Starts at 1 because generation 0 marks a handle that refers to nothing: find and live_manager
// both turn it away.
std::uint32_t g_next_generation = 1;

// Each allocation takes a fresh number, which is how an old handle to a reused slot is told apart.
// When the counter wraps it skips 0, the value that means no tween.
std::uint32_t next_generation() {
    const std::uint32_t g = g_next_generation++;
    if (g_next_generation == 0) g_next_generation = 1;
    return g;
}

// Holds the address of each manager between its constructor and destructor. Handles look their
// pointer up here before using it. As a function-local static it exists as soon as the first
// manager asks for it, whatever the order of static construction.
std::vector<TweenManager*>& live_managers() {
    static std::vector<TweenManager*> managers;
    return managers;
}

// --- helpers

double total_length(const TweenRecord& r) {
    // Negative loops mean forever. This is infinite even for a duration of 0, which is why begin
    // turns that combination into a single loop before a length is needed.
    return r.loops < 0 ? kInfinity : r.duration * r.loops;
}

// A position split into the loop it falls in, counted from 0, and how far into that loop it is.
struct Leg {
    std::int64_t index = 0;
    double fraction = 0.0;  // 0 .. 1 into the loop
};

// The loop shown at pos; the end of a loop belongs to that loop, so the last loop ends at 1.
Leg leg_at(const TweenRecord& r, double pos) {
    // With no duration every position is 0, so at_end alone says whether the start or the end is
    // showing.
    if (r.duration <= 0.0) return {r.loops > 0 ? r.loops - 1 : 0, r.at_end ? 1.0 : 0.0};
    if (pos <= 0.0) return {0, 0.0};
    // Rounding up and stepping back one gives a loop's end to that loop: with duration 2, position
    // 4 is loop 1 at fraction 1.0, and 4.5 is loop 2 at 0.25. The 1e-9 keeps rounding noise just
    // past a boundary from opening the next loop.
    auto k = static_cast<std::int64_t>(std::ceil(pos / r.duration - 1e-9)) - 1;
    k = std::max<std::int64_t>(0, k);
    if (r.loops > 0) k = std::min<std::int64_t>(k, r.loops - 1);
    return {k, std::clamp((pos - static_cast<double>(k) * r.duration) / r.duration, 0.0, 1.0)};
}

// Loops finished at pos.
std::int64_t steps_at(const TweenRecord& r, double pos) {
    // An instant tween finishes all its loops in one go; an endless one counts as one.
    if (r.duration <= 0.0) return r.at_end ? std::max(1, r.loops) : 0;
    // Rounds down, unlike leg_at: with duration 2, position 4 is still shown as loop 1, yet two
    // loops are finished. The 1e-9 counts a loop whose end was missed by rounding noise.
    auto s = static_cast<std::int64_t>(std::floor(pos / r.duration + 1e-9));
    if (r.loops > 0) s = std::min<std::int64_t>(s, r.loops);
    return s;
}

// A custom curve takes the place of the named ease. Either may leave 0 .. 1, as an overshooting
// ease does, so a caller that needs a bounded result has to clamp it.
double eased(const TweenRecord& r, double fraction) {
    if (r.curve) return r.curve(static_cast<float>(fraction));
    return ease(r.ease, static_cast<float>(fraction), r.overshoot, r.period);
}

// Yoyo loops run backwards in time.
double directed(const TweenRecord& r, const Leg& leg) {
    // The flip comes before easing, so the way back retraces the way out: loop 1 at fraction 0.25
    // shows what loop 0 showed at 0.75.
    return (r.loop_type == LoopType::Yoyo && leg.index % 2 == 1) ? 1.0 - leg.fraction : leg.fraction;
}

// Timeline position of a sequence's pieces at a fraction of one of its loops.
double timeline_at(const TweenRecord& r, std::int64_t leg, double fraction) {
    // The same flip as in directed, taking the loop and fraction apart because move_sequence asks
    // for the ends of loops it passes through. The eased value is clamped since a timeline has
    // nothing before 0 or after its duration.
    const double f = (r.loop_type == LoopType::Yoyo && leg % 2 == 1) ? 1.0 - fraction : fraction;
    return std::clamp(eased(r, f), 0.0, 1.0) * r.duration;
}

// Maps an angle to -180 up to but not including 180: 270 becomes 450, then 90, then -90. std::fmod
// keeps the sign of its input, so negative remainders are lifted by 360 first.
double wrap_degrees(double a) {
    a = std::fmod(a + 180.0, 360.0);
    if (a < 0.0) a += 360.0;
    return a - 180.0;
}

// Durations reach the records through here, so they are never negative or NaN and the tests for
// duration > 0 can be relied on.
float clean_seconds(float seconds, const char* what) {
    if (std::isnan(seconds)) {
        log::warn("tween: {} of NaN seconds; using 0", what);
        return 0.0f;
    }
    return std::max(0.0f, seconds);
}

// Evenly spread over the unit sphere: equal slices of height have equal area, so z and the angle
// around it can be drawn uniformly. r is the radius of the circle at that height, and the max
// keeps rounding from handing a negative number to the square root.
glm::vec3 random_direction(Random& random) {
    const float z = random.range(-1.0f, 1.0f);
    const float phi = random.range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Without an engine, a generator with a fixed seed stands in, so such runs draw the same numbers
// each time. It is static and so carries on between calls rather than starting over.
Random& random_source() {
    static Random fallback(1);
    return Engine::exists() ? random() : fallback;
}

}  // namespace

// --- pool

TweenManager::TweenManager() {
    live_managers().push_back(this);
}

// Once the address is gone from the list, handles that outlive the manager resolve to null instead
// of following a dangling pointer.
TweenManager::~TweenManager() {
    auto& managers = live_managers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

// The high bits of the index pick the block and the low bits the slot in it. Blocks are separate
// arrays that stay put when more are added, so a TweenRecord reference held across a user callback
// stays valid even if the callback makes tweens.
TweenRecord& TweenManager::rec(std::uint32_t index) const {
    return blocks_[index >> kBlockBits][index & ((1u << kBlockBits) - 1u)];
}

// Null for a slot since reused, and also for a record killed but not yet released, as that one is
// Dead. Code that has just run a callback or setter asks again here before going on with the
// record.
TweenRecord* TweenManager::find(std::uint32_t index, std::uint32_t generation) const {
    if (generation == 0 || index >= size_) return nullptr;
    TweenRecord& r = rec(index);
    return (r.generation == generation && r.state == RecordState::Live) ? &r : nullptr;
}

Tween TweenManager::handle(std::uint32_t index) {
    return Tween(this, index, rec(index).generation);
}

// Returns a Live record with default settings and a new generation, already listed in active_.
std::uint32_t TweenManager::allocate(Lists lists) {
    // A sequence takes a released record that already has room for pieces, a path tween one with
    // room for points, and the rest one with neither; only when its kind has none left does a
    // tween take another kind's, a plain one the path records before the sequences'. So the
    // lists' storage, once grown, is reused instead of grown again in whichever record comes next.
    static constexpr Lists kOrder[3][3] = {{Lists::None, Lists::Path, Lists::Items},
                                           {Lists::Items, Lists::None, Lists::Path},
                                           {Lists::Path, Lists::None, Lists::Items}};
    std::uint32_t index = 0;
    std::vector<std::uint32_t>* from = nullptr;
    for (const Lists k : kOrder[static_cast<std::size_t>(lists)]) {
        // The first list in preference order that has a record wins; once from is set, the others
        // are passed over.
        if (!from && !free_[static_cast<std::size_t>(k)].empty()) from = &free_[static_cast<std::size_t>(k)];
    }
    if (from) {
        index = from->back();
        from->pop_back();
    } else {
        // A new block is added only when every slot has been used, since reserve may have made
        // blocks ahead of size_.
        if (size_ == blocks_.size() << kBlockBits) {
            blocks_.push_back(std::make_unique<TweenRecord[]>(std::size_t{1} << kBlockBits));
        }
        index = size_++;
    }
    TweenRecord& r = rec(index);
    // Keep the lists' storage so that a reused record does not allocate again.
    auto path = std::move(r.path);
    auto items = std::move(r.items);
    // Wipes whatever the last user left: flags, counters, loops, parent. The two lists were moved
    // out just before so that this does not free their storage.
    r = TweenRecord{};
    path.clear();
    items.clear();
    r.path = std::move(path);
    r.items = std::move(items);
    // From here on, handles to the slot's former tween no longer match.
    r.generation = next_generation();
    r.state = RecordState::Live;
    // Added at the end, beyond the count a running walk took at its start, so a tween made by a
    // callback does not move in that same pass.
    active_.push_back(index);
    ++live_;
    return index;
}

// Returns killed records to the free lists. It must not run while active_ is being walked, because
// it shifts that list; kill_record therefore calls it only when busy_ is 0.
void TweenManager::release_dead() {
    if (dead_.empty() && !compact_) return;
    // Destroying captures can kill further tweens. With busy_ raised those kills only queue up,
    // and the loop below picks them up instead of this method being entered again.
    ++busy_;
    while (compact_ || !dead_.empty()) {
        // Drop finished and nested records from the walk first, so that a record released
        // below and handed out again cannot appear in it twice.
        if (compact_) {
            // Cleared before the sweep, so that a kill made further down sets it again and brings
            // another round.
            compact_ = false;
            active_.erase(std::remove_if(active_.begin(), active_.end(),
                                         [this](std::uint32_t i) {
                                             // Pieces leave the walk as well as dead records:
                                             // their sequence moves them through its items, and
                                             // staying here would list them for nothing.
                                             const TweenRecord& r = rec(i);
                                             return r.state != RecordState::Live || r.parent != kNoRecord;
                                         }),
                          active_.end());
        }
        while (!dead_.empty()) {
            const std::uint32_t index = dead_.back();
            dead_.pop_back();
            TweenRecord& r = rec(index);
            // Captures are destroyed here; their destructors may make or kill tweens.
            r.access = std::monostate{};
            r.curve = nullptr;
            r.on_start = nullptr;
            r.on_update = nullptr;
            r.on_step_complete = nullptr;
            r.on_complete = nullptr;
            r.on_kill = nullptr;
            r.link.reset();
            r.items.clear();
            r.path.clear();
            r.transform = nullptr;
            r.target = nullptr;
            // The record reaches a free list only after all its captures are gone, so a destructor
            // that makes a tween cannot be given this half-cleared slot.
            r.state = RecordState::Free;
            // Sorts the record by the storage its lists have kept, which is what allocate chooses
            // by. clear() empties a vector but leaves its capacity.
            const Lists kept = r.items.capacity() > 0  ? Lists::Items
                               : r.path.capacity() > 0 ? Lists::Path
                                                       : Lists::None;
            free_[static_cast<std::size_t>(kept)].push_back(index);
        }
    }
    --busy_;
}

// Makes blocks and list room ahead of time without using any slot. Each free list gets room for
// the full number, because all the records could end up in any one of them.
void TweenManager::reserve(std::size_t tweens) {
    while ((blocks_.size() << kBlockBits) < tweens) {
        blocks_.push_back(std::make_unique<TweenRecord[]>(std::size_t{1} << kBlockBits));
    }
    active_.reserve(tweens);
    for (auto& list : free_) list.reserve(tweens);
    dead_.reserve(tweens);
}

// Counts Live records, including paused ones, pieces inside sequences and the records behind
// sequence callbacks.
std::size_t TweenManager::active_count() const {
    return live_;
}
std::size_t TweenManager::pool_capacity() const {
    return blocks_.size() << kBlockBits;
}

// Runs one callback slot and tells the caller whether the tween is still the same live one. An
// empty slot counts as success. On false the caller must stop touching the record.
bool TweenManager::call(std::uint32_t index, std::uint32_t generation, TweenCallback TweenRecord::*slot) {
    TweenRecord& r = rec(index);
    if (r.generation != generation || r.state != RecordState::Live) return false;
    if (!(r.*slot)) return true;
    // Run it from a local so that the callback may replace or drop its own slot (or kill the
    // tween) safely; moving a std::function never allocates.
    TweenCallback fn = std::move(r.*slot);
    r.*slot = nullptr;
    fn();
    TweenRecord& after = rec(index);
    // The callback goes back only if the slot is still empty and still belongs to the same tween,
    // so one that the callback installed in its own place is kept.
    if (after.generation == generation && !(after.*slot)) after.*slot = std::move(fn);
    return after.generation == generation && after.state == RecordState::Live;
}

// Kills a tween whose object is gone, without on_kill, and returns true so that the caller drops
// it. The linked flag is tested first so that a tween never tied to an object is not taken for one
// that has lost it.
bool TweenManager::link_ended(std::uint32_t index) {
    TweenRecord& r = rec(index);
    if (!r.linked || !r.link.expired()) return false;
    // The target is gone: so is whatever the callbacks would touch.
    kill_record(index, false);
    return true;
}

// --- creation

std::uint32_t TweenManager::create_tweener(Property property, float duration) {
    // Only path tweens need room for points, so they ask for a record that has it.
    const std::uint32_t index = allocate(property == Property::PathOffset ? Lists::Path : Lists::None);
    TweenRecord& r = rec(index);
    r.kind = TweenKind::Tweener;
    r.property = property;
    r.duration = clean_seconds(duration, "a tween");
    return index;
}

// The getter is not called here. The start is read by capture when the tween begins, so a tween
// that waits out a delay starts from the value at that later moment.
Tween TweenManager::to_float(std::function<float()> get, std::function<void(float)> set, float end,
                             float duration) {
    if (!get || !set) {
        log::error("tween: to_float needs a getter and a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Float, duration);
    rec(i).access = FloatAccess{std::move(get), std::move(set)};
    rec(i).given.x = end;
    return handle(i);
}

Tween TweenManager::to_int(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    if (!get || !set) {
        log::error("tween: to_int needs a getter and a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Int, duration);
    rec(i).access = IntAccess{std::move(get), std::move(set)};
    // Kept in the double field, not in given.x: a float cannot hold every int, 16777217 for one.
    rec(i).given_s = end;
    return handle(i);
}

Tween TweenManager::to_vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                            float duration) {
    if (!get || !set) {
        log::error("tween: to_vec2 needs a getter and a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Vec2, duration);
    rec(i).access = Vec2Access{std::move(get), std::move(set)};
    rec(i).given = glm::vec4(end, 0.0f, 0.0f);
    return handle(i);
}

Tween TweenManager::to_vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                            float duration) {
    if (!get || !set) {
        log::error("tween: to_vec3 needs a getter and a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Vec3, duration);
    rec(i).access = Vec3Access{std::move(get), std::move(set)};
    rec(i).given = glm::vec4(end, 0.0f);
    return handle(i);
}

Tween TweenManager::to_color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                             glm::vec4 end, float duration) {
    if (!get || !set) {
        log::error("tween: to_color needs a getter and a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Color, duration);
    rec(i).access = ColorAccess{std::move(get), std::move(set)};
    rec(i).given = end;
    return handle(i);
}

// Shares ColorAccess with to_color but stores just the alpha. The setter receives a whole colour,
// whose other channels are read afresh at each write.
Tween TweenManager::to_alpha(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                             float end_alpha, float duration) {
    if (!get || !set) {
        log::error("tween: to_alpha needs a getter and a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Alpha, duration);
    rec(i).access = ColorAccess{std::move(get), std::move(set)};
    rec(i).given.x = end_alpha;
    return handle(i);
}

Tween TweenManager::value_float(float from, float to, float duration, std::function<void(float)> set) {
    if (!set) {
        log::error("tween: value_float needs a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Float, duration);
    TweenRecord& r = rec(i);
    // The getter stays empty. That works because fixed_start makes capture use start_s and skip
    // the call.
    r.access = FloatAccess{nullptr, std::move(set)};
    r.fixed_start = true;
    r.start_s = from;
    r.given.x = to;
    return handle(i);
}

Tween TweenManager::value_int(int from, int to, float duration, std::function<void(int)> set) {
    if (!set) {
        log::error("tween: value_int needs a setter; no tween made");
        return {};
    }
    const std::uint32_t i = create_tweener(Property::Int, duration);
    TweenRecord& r = rec(i);
    r.access = IntAccess{nullptr, std::move(set)};
    r.fixed_start = true;
    r.start_s = from;
    r.given_s = to;
    return handle(i);
}

// Common base of the transform makers. The transform's address doubles as the target, so the
// by-target calls find these tweens. The raw pointer is used only while the link to the object's
// lifetime holds, which link_ended checks before writes.
Tween TweenManager::transform_tween(Transform& t, Property property, glm::vec4 end, float duration) {
    const std::uint32_t i = create_tweener(property, duration);
    TweenRecord& r = rec(i);
    r.transform = &t;
    r.target = &t;
    r.link = t.object().lifetime();
    r.linked = true;
    r.given = end;
    return handle(i);
}

Tween TweenManager::move(Transform& t, glm::vec3 end, float duration) {
    return transform_tween(t, Property::Position, glm::vec4(end, 0.0f), duration);
}
Tween TweenManager::move_local(Transform& t, glm::vec3 end, float duration) {
    return transform_tween(t, Property::LocalPosition, glm::vec4(end, 0.0f), duration);
}
Tween TweenManager::move_axis(Transform& t, Axis axis, float end, float duration) {
    Tween tw = transform_tween(t, Property::PositionAxis, glm::vec4(end, 0.0f, 0.0f, 0.0f), duration);
    // Setting the axis after creation is in time, since nothing reads it before capture.
    rec(tw.index_).axis = axis;
    return tw;
}
Tween TweenManager::move_local_axis(Transform& t, Axis axis, float end, float duration) {
    Tween tw = transform_tween(t, Property::LocalPositionAxis, glm::vec4(end, 0.0f, 0.0f, 0.0f), duration);
    rec(tw.index_).axis = axis;
    return tw;
}
Tween TweenManager::rotate(Transform& t, glm::vec3 euler, float duration, RotateMode mode) {
    Tween tw = transform_tween(t, Property::Rotation, glm::vec4(euler, 0.0f), duration);
    rec(tw.index_).rotate_mode = mode;
    return tw;
}
Tween TweenManager::rotate_local(Transform& t, glm::vec3 euler, float duration, RotateMode mode) {
    Tween tw = transform_tween(t, Property::LocalRotation, glm::vec4(euler, 0.0f), duration);
    rec(tw.index_).rotate_mode = mode;
    return tw;
}
Tween TweenManager::rotate_quaternion(Transform& t, glm::quat end, float duration) {
    Tween tw = transform_tween(t, Property::RotationQuat, glm::vec4(0.0f), duration);
    // The slerp in write and the products in capture take their inputs to be unit quaternions.
    rec(tw.index_).given_q = glm::normalize(end);
    return tw;
}
Tween TweenManager::rotate_local_quaternion(Transform& t, glm::quat end, float duration) {
    Tween tw = transform_tween(t, Property::LocalRotationQuat, glm::vec4(0.0f), duration);
    rec(tw.index_).given_q = glm::normalize(end);
    return tw;
}
Tween TweenManager::scale(Transform& t, glm::vec3 end, float duration) {
    return transform_tween(t, Property::Scale, glm::vec4(end, 0.0f), duration);
}
Tween TweenManager::scale_uniform(Transform& t, float end, float duration) {
    return transform_tween(t, Property::Scale, glm::vec4(end, end, end, 0.0f), duration);
}

Tween TweenManager::path_tween(Transform& t, float duration) {
    Tween tw = transform_tween(t, Property::PathOffset, glm::vec4(0.0f), duration);
    rec(tw.index_).ease = Ease::Linear;  // the path itself carries the swings
    return tw;
}

// Builds a path of offsets that starts and ends at zero and swings to alternate sides with
// shrinking size. For 1 second, vibrato 4 and elasticity 0.5 the points are 0, punch, -1/3 punch,
// 1/3 punch and 0.
Tween TweenManager::punch_position(Transform& t, glm::vec3 punch, float duration, int vibrato,
                                   float elasticity) {
    Tween tw = path_tween(t, duration);
    TweenRecord& r = rec(tw.index_);
    // At least 2 segments, so there is one peak between the zeros and the division by swings - 1
    // below never meets 0.
    const int swings = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * r.duration)));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    r.path.reserve(std::max<std::size_t>(kPathAtOnce, static_cast<std::size_t>(swings) + 1));
    r.path.push_back(glm::vec3(0.0f));
    for (int i = 1; i < swings; ++i) {
        const float decay = static_cast<float>(swings - i) / static_cast<float>(swings - 1);
        // Odd points go the way of the punch, even ones back by the elasticity; at 0 the offset
        // never crosses to the other side.
        const float side = (i % 2 == 1) ? 1.0f : -elasticity;
        r.path.push_back(punch * (decay * side));
    }
    r.path.push_back(glm::vec3(0.0f));
    return tw;
}

// Like punch_position, but each jolt has a random direction derived from the one before. The whole
// path is drawn here, so loops and restarts of the tween replay the same shake.
Tween TweenManager::shake_position(Transform& t, float duration, glm::vec3 strength, int vibrato,
                                   float randomness, bool fade_out) {
    Tween tw = path_tween(t, duration);
    TweenRecord& r = rec(tw.index_);
    const int jolts = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * r.duration)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    r.path.reserve(std::max<std::size_t>(kPathAtOnce, static_cast<std::size_t>(jolts) + 1));
    Random& random = random_source();
    glm::vec3 direction = random_direction(random);
    r.path.push_back(glm::vec3(0.0f));
    for (int i = 1; i < jolts; ++i) {
        if (i > 1) {
            // Roughly back the way it came, turned by up to `randomness` degrees.
            glm::vec3 axis = glm::cross(direction, random_direction(random));
            // Two nearly parallel directions give a cross product close to zero, which cannot be
            // normalized, so a fixed vector stands in for the random one.
            if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.3f));
            // With randomness 0 the shake goes straight back and forth along one line; at 180 the
            // turn may be any angle about the axis.
            const float angle = glm::radians(random.range(-randomness, randomness));
            direction = glm::angleAxis(angle, glm::normalize(axis)) * -direction;
        }
        // Falls from 1 at the first jolt to 1 / (jolts - 1) at the last: with 10 jolts, from 1 to
        // 1/9. With exactly 2 there is a single jolt, at full strength.
        const float fade = fade_out ? static_cast<float>(jolts - i) / static_cast<float>(jolts - 1) : 1.0f;
        // The product is per component, so a strength of 0 on an axis keeps that axis still.
        r.path.push_back(direction * strength * fade);
    }
    r.path.push_back(glm::vec3(0.0f));
    return tw;
}

Sequence TweenManager::sequence() {
    const std::uint32_t index = allocate(Lists::Items);
    TweenRecord& r = rec(index);
    r.kind = TweenKind::Sequence;
    // The ease of a sequence bends its whole timeline, so by default time runs evenly and each
    // piece applies its own ease.
    r.ease = Ease::Linear;
    return Sequence(this, index, r.generation);
}

// A tween that writes nothing: the wait is its duration and the call is its on_complete. With 0
// seconds it runs in the next pass of its kind, not at once.
Tween TweenManager::delayed_call(float seconds, TweenCallback fn, bool ignore_time_scale) {
    const std::uint32_t index = allocate();
    TweenRecord& r = rec(index);
    r.kind = TweenKind::Callback;
    r.ease = Ease::Linear;
    r.duration = clean_seconds(seconds, "a delayed call");
    r.update = ignore_time_scale ? UpdateType::Unscaled : UpdateType::Normal;
    r.on_complete = std::move(fn);
    return handle(index);
}

// --- passes

void TweenManager::before_physics(float fixed_dt) {
    run(true, fixed_dt, fixed_dt);
}

void TweenManager::after_update(float dt, float unscaled_dt) {
    run(false, dt, unscaled_dt);
}

void TweenManager::run(bool fixed, float dt, float unscaled_dt) {
    // While the guard lives, killed records stay in active_ as Dead and are not reused, so
    // position k keeps pointing at the same entry.
    Guard guard(*this);
    // Tweens made during the walk are appended and wait for the next pass.
    const std::size_t count = active_.size();
    // Goes by position, not by iterator, since callbacks may append to active_ and make it
    // reallocate.
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = active_[k];
        const TweenRecord& r = rec(index);
        // A piece added to a sequence stays listed until the next sweep; moving it here as well
        // would advance it twice.
        if (r.state != RecordState::Live || r.parent != kNoRecord) continue;
        if ((r.update == UpdateType::Fixed) != fixed) continue;
        // Tested before playing and complete, so that paused tweens and finished ones that are
        // kept are also dropped when their object goes.
        if (link_ended(index)) continue;
        if (!r.playing || r.complete) continue;
        advance(index, r.update == UpdateType::Unscaled ? unscaled_dt : dt);
    }
}

// Moves one standalone tween by a time step: delay first, then the start, then the position.
// Pieces do not come through here; their sequence sets their position directly.
void TweenManager::advance(std::uint32_t index, double dt) {
    TweenRecord& r = rec(index);
    const std::uint32_t generation = r.generation;
    if (r.delay_left > 0.0) {
        r.delay_left -= dt;
        if (r.delay_left > kEpsilon) return;
        // What the step has left after the delay goes to the tween: 0.01 s left and a step of 0.02
        // s gives it 0.01 s. Dropping the rest would start every delayed tween slightly late.
        dt = std::max(0.0, -r.delay_left);
        r.delay_left = 0.0;
    }
    if (!r.begun) {
        begin(index, true);
        // on_start may have killed, completed or paused the tween, and then this step is over.
        if (!find(index, generation) || r.complete || !r.playing) return;
    }
    double target = r.pos + dt;
    if (r.duration > 0.0) {
        // Snaps to a loop's end when within kEpsilon of it, so summed steps that fall a hair short
        // still finish on this frame. The test against r.pos prevents the snap from moving the
        // tween backwards.
        const double boundary = std::round(target / r.duration) * r.duration;
        if (boundary >= r.pos && std::abs(target - boundary) <= kEpsilon) target = boundary;
    }
    move_to(index, target, true, false);
    if (find(index, generation) && r.complete && r.auto_kill) kill_record(index, true);
}

// Runs once per tween; a restart does not clear begun. The start values are captured before
// on_start, so what that callback changes does not alter them.
void TweenManager::begin(std::uint32_t index, bool fire) {
    TweenRecord& r = rec(index);
    if (!r.captured) capture(r);
    if (r.begun) return;
    r.begun = true;
    // Such a tween would have infinite length but a position that never leaves 0, and so would
    // never complete.
    if (r.loops < 0 && r.duration <= 0.0) {
        log::warn("tween: infinite loops of nothing (duration 0); playing once");
        r.loops = 1;
    }
    if (fire) call(index, r.generation, &TweenRecord::on_start);
}

// Fixes the two ends of the movement: reads the current value, applies relative, then swaps the
// ends for is_from. Restarts and loops reuse the result and do not read again.
void TweenManager::capture(TweenRecord& r) {
    r.captured = true;
    if (r.kind != TweenKind::Tweener) return;
    Transform* t = r.transform;
    glm::vec4 current(0.0f);
    double current_s = 0.0;
    switch (r.property) {
        case Property::Float:
            if (!r.fixed_start) current_s = std::get<FloatAccess>(r.access).get();
            break;
        case Property::Int:
            if (!r.fixed_start) current_s = std::get<IntAccess>(r.access).get();
            break;
        case Property::Vec2:
            current = glm::vec4(std::get<Vec2Access>(r.access).get(), 0.0f, 0.0f);
            break;
        case Property::Vec3:
            current = glm::vec4(std::get<Vec3Access>(r.access).get(), 0.0f);
            break;
        case Property::Color:
            current = std::get<ColorAccess>(r.access).get();
            break;
        case Property::Alpha:
            current.x = std::get<ColorAccess>(r.access).get().a;
            break;
        case Property::Position:
            current = glm::vec4(t->position(), 0.0f);
            break;
        case Property::LocalPosition:
        case Property::PathOffset:
            current = glm::vec4(t->local_position(), 0.0f);
            break;
        case Property::PositionAxis:
            current.x = t->position()[static_cast<int>(r.axis)];
            break;
        case Property::LocalPositionAxis:
            current.x = t->local_position()[static_cast<int>(r.axis)];
            break;
        case Property::Scale:
            current = glm::vec4(t->local_scale(), 0.0f);
            break;
        case Property::Rotation:
            current = glm::vec4(t->euler_angles(), 0.0f);
            r.start_q = t->rotation();
            break;
        case Property::LocalRotation:
            current = glm::vec4(t->local_euler_angles(), 0.0f);
            r.start_q = t->local_rotation();
            break;
        case Property::RotationQuat:
            r.start_q = t->rotation();
            break;
        case Property::LocalRotationQuat:
            r.start_q = t->local_rotation();
            break;
        case Property::None:
            break;
    }

    if (r.property == Property::Float || r.property == Property::Int) {
        if (r.property == Property::Float) r.given_s = r.given.x;
        const double from = r.fixed_start ? r.start_s : current_s;
        // With a current value of 10 and 5 given, relative runs from 10 to 15, and is_from turns
        // that into 15 to 10.
        const double to = r.relative ? from + r.given_s : r.given_s;
        r.start_s = r.is_from ? to : from;
        r.end_s = r.is_from ? from : to;
        return;
    }
    if (r.property == Property::RotationQuat || r.property == Property::LocalRotationQuat) {
        // Multiplying on the right makes the added turn relative to the object's own axes at the
        // start. It must be worked out before start_q is overwritten below.
        const glm::quat to = r.relative ? glm::normalize(r.start_q * r.given_q) : r.given_q;
        r.end_q = r.is_from ? r.start_q : to;
        r.start_q = r.is_from ? to : r.start_q;
        return;
    }
    // Only the resting position is needed; write adds the path's offsets to it.
    if (r.property == Property::PathOffset) {
        r.start = current;
        return;
    }
    const bool rotation = r.property == Property::Rotation || r.property == Property::LocalRotation;
    if (rotation &&
        (r.rotate_mode == RotateMode::WorldAxisAdd || r.rotate_mode == RotateMode::LocalAxisAdd)) {
        // start_q holds the rotation added to; the angles run from 0 to the given ones.
        r.start = glm::vec4(0.0f);
        r.end = r.given;
        return;
    }
    const glm::vec4 to = r.relative ? current + r.given : r.given;
    r.start = r.is_from ? to : current;
    r.end = r.is_from ? current : to;
    // Takes the short way around on each axis: from 350 to 10 the difference of -340 wraps to 20,
    // so the end becomes 370. It follows the is_from swap so that the start stays exact and only
    // the end shifts by whole turns.
    if (rotation && r.rotate_mode == RotateMode::Fast) {
        for (int a = 0; a < 3; ++a) {
            r.end[a] = r.start[a] + static_cast<float>(wrap_degrees(r.end[a] - r.start[a]));
        }
    }
}

// --- moving

void TweenManager::move_to(std::uint32_t index, double target, bool fire, bool force_end) {
    TweenRecord& r = rec(index);
    const std::uint32_t generation = r.generation;
    if (!r.begun) {
        // Pieces of a sequence start here, when the timeline first reaches them, so each one
        // captures its start after earlier pieces have moved.
        begin(index, fire);
        if (!find(index, generation)) return;
    }
    // Any other move or restart raises this counter. A setter or callback that repositions this
    // same tween therefore makes the outer call see a different number and give up, instead of
    // overwriting the newer position.
    const std::uint32_t moves = ++r.moves;
    const double full = total_length(r);
    target = std::clamp(target, 0.0, full);
    const double old = r.pos;
    const bool forward = target >= old;
    const bool was_complete = r.complete;
    // Must be read before at_end changes below, because steps_at uses that flag for instant
    // tweens.
    const std::int64_t old_steps = steps_at(r, old);
    if (r.duration <= 0.0) r.at_end = forward;

    if (r.kind == TweenKind::Sequence) {
        move_sequence(index, target, fire);
        if (!find(index, generation) || r.moves != moves) return;
    } else {
        // The position goes in first since write takes it from the record.
        r.pos = target;
        write(index);
        if (!find(index, generation) || r.moves != moves) return;
    }

    const bool reached = forward && (target >= full || force_end);
    // Moving backwards clears the flag, so a tween played to its end again fires on_complete
    // again.
    r.complete = forward && (was_complete || reached);
    if (!fire) return;
    if (!call(index, generation, &TweenRecord::on_update) || r.moves != moves) return;
    if (forward) {
        const std::int64_t new_steps = steps_at(r, target);
        // One call for every loop finished in this step: with duration 1, going from 0.5 to 3.2
        // makes three.
        for (std::int64_t s = old_steps; s < new_steps; ++s) {
            if (!call(index, generation, &TweenRecord::on_step_complete) || r.moves != moves) return;
        }
    }
    if (reached && !was_complete) call(index, generation, &TweenRecord::on_complete);
}

// Walks the timeline loop by loop instead of jumping, so that no callback or end value in between
// is skipped. leg is the loop being shown and applied the timeline position the pieces were last
// put at, with -1 meaning not even time 0 has been played.
void TweenManager::move_sequence(std::uint32_t index, double target, bool fire) {
    TweenRecord& r = rec(index);
    const std::uint32_t generation = r.generation;
    const std::uint32_t moves = r.moves;
    const auto still = [&] { return find(index, generation) != nullptr && r.moves == moves; };

    // applied tells whether the instant has been played, as the position is 0 before and after.
    // Rewinding sets it back to -1, which lets the next loop cross time 0 again.
    if (r.duration <= 0.0) {
        // Everything sits at time 0: each loop plays its instant once.
        if (r.at_end && r.applied < 0.0) {
            const std::int64_t legs = std::max(1, r.loops);
            for (std::int64_t leg = 0; leg < legs; ++leg) {
                if (leg > 0) rewind_pieces(index);
                if (!still()) return;
                move_pieces(index, r.applied, 0.0, fire);
                if (!still()) return;
            }
        }
        r.pos = target;
        return;
    }

    const Leg to = leg_at(r, target);
    if (target >= r.pos) {
        // Finishes the loop under way before entering the next: with duration 2, going from 1.5 to
        // 2.5 plays up to 2, rewinds, then plays from the start to 0.5.
        while (r.leg < to.index) {
            move_pieces(index, r.applied, timeline_at(r, r.leg, 1.0), fire);
            if (!still()) return;
            ++r.leg;
            // A yoyo loop begins where the last one ended, so its pieces are already in place and
            // simply run the other way.
            if (r.loop_type != LoopType::Yoyo) rewind_pieces(index);
            if (!still()) return;
        }
    } else {
        while (r.leg > to.index) {
            move_pieces(index, r.applied, timeline_at(r, r.leg, 0.0), fire);
            if (!still()) return;
            --r.leg;
            if (r.loop_type != LoopType::Yoyo) {
                // Coming back into a restarted loop from its end: show that end.
                rewind_pieces(index);
                if (!still()) return;
                move_pieces(index, -1.0, r.duration, false);
                if (!still()) return;
            }
        }
    }
    move_pieces(index, r.applied, timeline_at(r, to.index, to.fraction), fire);
    if (!still()) return;
    r.pos = target;
}

// Moves the pieces over one stretch of timeline, in either direction. The end of the stretch
// counts and its start does not, so a callback at 2 fires when going from 1 to 2 but not again
// from 2 to 3.
void TweenManager::move_pieces(std::uint32_t index, double from, double to, bool fire) {
    TweenRecord& s = rec(index);
    const std::uint32_t generation = s.generation;
    const std::uint32_t moves = s.moves;
    const auto still = [&] { return find(index, generation) != nullptr && s.moves == moves; };
    if (to == from) return;
    const std::size_t count = s.items.size();  // pieces cannot be added once a sequence runs
    if (to > from) {
        for (std::size_t k = 0; k < count; ++k) {
            // Copied, because a callback can kill the sequence and its item list with it.
            const SequenceItem item = s.items[k];
            TweenRecord* piece = find(item.index, item.generation);
            if (!piece) continue;
            if (item.callback) {
                if (fire && from < item.start && item.start <= to) {
                    call(item.index, item.generation, &TweenRecord::on_complete);
                    if (!still()) return;
                }
                continue;
            }
            if (to < item.start) continue;
            // Pieces that finished before this stretch are left alone, so they do not overwrite
            // what a later piece now sets. One that has not completed still gets moved to its end.
            if (from >= item.start + item.length && piece->complete) continue;
            if (link_ended(item.index)) continue;
            // A position beyond the piece's length is clamped by move_to, so a large step still
            // writes its exact end value.
            move_to(item.index, to - item.start, fire, false);
            if (!still()) return;
        }
    } else {
        // Goes from last to first, so that where several pieces share a property the earliest
        // writes last and its start value is the one left showing.
        for (std::size_t k = count; k-- > 0;) {
            const SequenceItem item = s.items[k];
            TweenRecord* piece = find(item.index, item.generation);
            if (!piece) continue;
            if (item.callback) {
                if (fire && to <= item.start && item.start < from) {
                    call(item.index, item.generation, &TweenRecord::on_complete);
                    if (!still()) return;
                }
                continue;
            }
            if (from < item.start || !piece->begun) continue;
            if (link_ended(item.index)) continue;
            // move_to cannot do this: an instant piece is always at position 0, and going from 0
            // to 0 counts as forward. So the flags are turned back by hand.
            if (piece->duration <= 0.0) {
                // An instant piece goes back to its start only once the timeline is before it.
                if (!(to < item.start && piece->at_end)) continue;
                piece->at_end = false;
                piece->complete = false;
                ++piece->moves;
                write(item.index);
            } else {
                const double local = std::max(0.0, to - item.start);
                // Already at or before that point, as when the timeline moves back but is still
                // past the piece's end.
                if (local >= piece->pos) continue;
                move_to(item.index, local, fire, false);
            }
            if (!still()) return;
        }
    }
    // Reached only if no callback killed or moved the sequence; otherwise applied belongs to
    // whoever did.
    s.applied = to;
}

// Puts all started pieces back at their start for the next loop or a restart, without callbacks.
// Captured values stay, so each loop replays the same movement. The last pieces go first, leaving
// the earliest start value in place.
void TweenManager::rewind_pieces(std::uint32_t index) {
    TweenRecord& s = rec(index);
    const std::uint32_t generation = s.generation;
    for (std::size_t k = s.items.size(); k-- > 0;) {
        const SequenceItem item = s.items[k];
        TweenRecord* piece = find(item.index, item.generation);
        if (!piece || item.callback || !piece->begun) continue;
        if (piece->kind == TweenKind::Sequence) {
            // For a nested sequence the values come from this call; write has nothing to show for
            // the sequence itself.
            rewind_pieces(item.index);
            if (!find(index, generation)) return;
            piece->leg = 0;
        }
        piece->pos = 0.0;
        piece->complete = false;
        piece->at_end = false;
        ++piece->moves;
        write(item.index);
        if (!find(index, generation)) return;
    }
    // Just before time 0, so that callbacks placed at exactly 0 are crossed again.
    s.applied = -1.0;
}

// Shows the value for the record's current position and fires no tween callbacks. User setters run
// here, so callers must look the tween up again afterwards. Before capture there are no ends to
// blend, and it does nothing.
void TweenManager::write(std::uint32_t index) {
    if (link_ended(index)) return;
    TweenRecord& r = rec(index);
    if (r.kind != TweenKind::Tweener || !r.captured) return;
    const Leg leg = leg_at(r, r.pos);
    const double e = eased(r, directed(r, leg));
    // Incremental loops add the full range once per finished loop: from 0 to 10, halfway through
    // the second loop, k is 1.5 and the value 15.
    const double k = (r.loop_type == LoopType::Incremental) ? e + static_cast<double>(leg.index) : e;
    const auto fk = static_cast<float>(k);
    const glm::vec4 v = r.start + (r.end - r.start) * fk;
    Transform* t = r.transform;
    switch (r.property) {
        case Property::Float:
            std::get<FloatAccess>(r.access).set(static_cast<float>(r.start_s + (r.end_s - r.start_s) * k));
            break;
        case Property::Int:
            // Halves round to even, as the field's libraries do.
            std::get<IntAccess>(r.access).set(
                static_cast<int>(std::nearbyint(r.start_s + (r.end_s - r.start_s) * k)));
            break;
        case Property::Vec2:
            std::get<Vec2Access>(r.access).set(glm::vec2(v));
            break;
        case Property::Vec3:
            std::get<Vec3Access>(r.access).set(glm::vec3(v));
            break;
        case Property::Color:
            std::get<ColorAccess>(r.access).set(v);
            break;
        case Property::Alpha: {
            auto& access = std::get<ColorAccess>(r.access);
            // Read at each write, so red, green and blue changed by other code are not put back.
            glm::vec4 c = access.get();
            c.a = v.x;
            access.set(c);
            break;
        }
        case Property::Position:
            t->set_position(glm::vec3(v));
            break;
        case Property::LocalPosition:
            t->set_local_position(glm::vec3(v));
            break;
        case Property::PositionAxis: {
            // The other two axes are read each time, so tweens on different axes of one object can
            // run side by side.
            glm::vec3 p = t->position();
            p[static_cast<int>(r.axis)] = v.x;
            t->set_position(p);
            break;
        }
        case Property::LocalPositionAxis: {
            glm::vec3 p = t->local_position();
            p[static_cast<int>(r.axis)] = v.x;
            t->set_local_position(p);
            break;
        }
        case Property::Scale:
            t->set_local_scale(glm::vec3(v));
            break;
        case Property::Rotation:
        case Property::LocalRotation: {
            glm::quat q;
            // Multiplying on the left turns about the world's or parent's axes, on the right about
            // the object's own.
            if (r.rotate_mode == RotateMode::WorldAxisAdd) {
                q = quat_from_euler(glm::vec3(v)) * r.start_q;
            } else if (r.rotate_mode == RotateMode::LocalAxisAdd) {
                q = r.start_q * quat_from_euler(glm::vec3(v));
            } else {
                q = quat_from_euler(glm::vec3(v));
            }
            if (r.property == Property::Rotation) {
                t->set_rotation(q);
            } else {
                t->set_local_rotation(q);
            }
            break;
        }
        case Property::RotationQuat:
            t->set_rotation(glm::slerp(r.start_q, r.end_q, static_cast<float>(e)));
            break;
        case Property::LocalRotationQuat:
            t->set_local_rotation(glm::slerp(r.start_q, r.end_q, static_cast<float>(e)));
            break;
        case Property::PathOffset: {
            // A single point makes no segment to move along.
            if (r.path.size() < 2) break;
            const int segments = static_cast<int>(r.path.size()) - 1;
            const double s = std::clamp(e, 0.0, 1.0) * segments;
            // With 5 points, e = 0.625 gives s = 2.5: segment 2, halfway. At e = 1, s is 4, and
            // the min keeps it in segment 3 at u = 1, the last point.
            const int seg = std::min(segments - 1, static_cast<int>(std::floor(s)));
            const double u = s - seg;
            // A cosine ramp is flat at both ends, so the object slows to a stop at each point
            // instead of turning sharply.
            const auto smooth = static_cast<float>((1.0 - std::cos(u * 3.14159265358979323846)) / 2.0);
            const glm::vec3 offset = glm::mix(r.path[seg], r.path[seg + 1], smooth);
            t->set_local_position(glm::vec3(r.start) + offset);
            break;
        }
        case Property::None:
            break;
    }
}

// --- control

void TweenManager::complete_record(std::uint32_t index, bool with_callbacks) {
    TweenRecord& r = rec(index);
    const std::uint32_t generation = r.generation;
    if (r.parent != kNoRecord) {
        log::warn("tween: a piece of a sequence completes with its sequence; complete the sequence");
        return;
    }
    if (!r.complete) {
        if (link_ended(index)) return;
        r.delay_left = 0.0;
        // Comes before the test on loops, since begin may turn endless loops into one.
        begin(index, with_callbacks);
        if (!find(index, generation)) return;
        if (r.loops < 0) {
            // Forever has no end: finish the loop under way.
            const double end =
                r.duration > 0.0 ? static_cast<double>(leg_at(r, r.pos).index + 1) * r.duration : r.pos;
            // With duration 2 and position 4.5 the loop under way is number 2, so the end is 6.
            // force_end is needed because 6 is not the end of an infinite length.
            move_to(index, end, with_callbacks, true);
        } else {
            move_to(index, total_length(r), with_callbacks, false);
        }
    }
    if (find(index, generation) && r.complete && r.auto_kill) kill_record(index, true);
}

// Goes back to the start and plays. begun and captured stay set, so on_start does not fire again
// and the movement runs between the same values.
void TweenManager::restart_record(std::uint32_t index, bool include_delay) {
    TweenRecord& r = rec(index);
    const std::uint32_t generation = r.generation;
    if (r.parent != kNoRecord) {
        log::warn("tween: a piece of a sequence restarts with its sequence; restart the sequence");
        return;
    }
    // Tells a move_to under way on this tween, when called from one of its callbacks, to stop.
    ++r.moves;
    if (r.kind == TweenKind::Sequence && r.begun) {
        // Pieces go back before the sequence's own leg and position are reset.
        rewind_pieces(index);
        if (!find(index, generation)) return;
        r.leg = 0;
    }
    r.pos = 0.0;
    r.complete = false;
    r.at_end = false;
    r.delay_left = include_delay ? r.delay : 0.0f;
    r.playing = true;
    // Shows the start at once instead of at the next pass. Without captured values there is
    // nothing to show yet.
    if (r.captured) write(index);
}

void TweenManager::kill_record(std::uint32_t index, bool fire_on_kill) {
    TweenRecord& r = rec(index);
    if (r.state != RecordState::Live) return;
    // Marked first, so that a second kill from inside a callback returns at once and find no
    // longer hands the record out.
    r.state = RecordState::Dead;
    --live_;
    dead_.push_back(index);
    // The record is still in active_; this asks release_dead to sweep it out before the slot is
    // reused.
    compact_ = true;
    const std::uint32_t generation = r.generation;
    // A sequence's pieces go with it (pieces cannot be added to a dead sequence).
    for (std::size_t k = 0; k < r.items.size(); ++k) {
        const SequenceItem item = r.items[k];
        if (find(item.index, item.generation)) kill_record(item.index, fire_on_kill);
    }
    if (fire_on_kill && r.on_kill && r.generation == generation) {
        // Moved to a local because the callback may lead to the record being released, which would
        // destroy the function while it runs.
        TweenCallback fn = std::move(r.on_kill);
        r.on_kill = nullptr;
        fn();
    }
    if (busy_ == 0) release_dead();
}

int TweenManager::kill_target(const void* target, bool complete) {
    // Null is no target; compared as is, it would match the records whose target is null.
    if (!target) return 0;
    Guard guard(*this);
    int touched = 0;
    // Tweens that the callbacks make on the same target lie beyond this count and are left alone.
    const std::size_t count = active_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = active_[k];
        const TweenRecord& r = rec(index);
        if (r.state != RecordState::Live || r.parent != kNoRecord || r.target != target) continue;
        // Kept because completing runs callbacks and may kill the tween itself when auto_kill is
        // set; the second kill must find the same one.
        const std::uint32_t generation = r.generation;
        ++touched;
        if (complete) complete_record(index, true);
        if (find(index, generation)) kill_record(index, true);
    }
    return touched;
}

int TweenManager::complete_target(const void* target, bool with_callbacks) {
    if (!target) return 0;
    Guard guard(*this);
    int touched = 0;
    const std::size_t count = active_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = active_[k];
        const TweenRecord& r = rec(index);
        // Tweens already complete are neither touched nor counted.
        if (r.state != RecordState::Live || r.parent != kNoRecord || r.target != target || r.complete)
            continue;
        ++touched;
        complete_record(index, with_callbacks);
    }
    return touched;
}

int TweenManager::pause_target(const void* target) {
    if (!target) return 0;
    int touched = 0;
    // Needs no guard: no callback or setter runs in this loop, so active_ cannot change under it.
    for (const std::uint32_t index : active_) {
        TweenRecord& r = rec(index);
        if (r.state != RecordState::Live || r.parent != kNoRecord || r.target != target || !r.playing)
            continue;
        r.playing = false;
        ++touched;
    }
    return touched;
}

// The counterpart of pause_target. A delay or position under way carries on from where it stopped.
int TweenManager::play_target(const void* target) {
    if (!target) return 0;
    int touched = 0;
    for (const std::uint32_t index : active_) {
        TweenRecord& r = rec(index);
        if (r.state != RecordState::Live || r.parent != kNoRecord || r.target != target || r.playing)
            continue;
        r.playing = true;
        ++touched;
    }
    return touched;
}

// Includes paused tweens and finished ones that were kept, but not pieces inside sequences.
int TweenManager::count_target(const void* target) const {
    if (!target) return 0;
    int n = 0;
    for (const std::uint32_t index : active_) {
        const TweenRecord& r = rec(index);
        if (r.state == RecordState::Live && r.parent == kNoRecord && r.target == target) ++n;
    }
    return n;
}

// Sequences take their pieces along, so only top-level records are visited. Tweens made by
// callbacks during the call survive it.
void TweenManager::kill_all(bool complete) {
    Guard guard(*this);
    const std::size_t count = active_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = active_[k];
        const TweenRecord& r = rec(index);
        if (r.state != RecordState::Live || r.parent != kNoRecord) continue;
        const std::uint32_t generation = r.generation;
        if (complete) complete_record(index, true);
        if (find(index, generation)) kill_record(index, true);
    }
}

// --- sequence build

bool TweenManager::editable(std::uint32_t sequence, const char* what) {
    const TweenRecord& s = rec(sequence);
    if (s.kind != TweenKind::Sequence) {
        log::warn("tween: {} needs a sequence", what);
        return false;
    }
    // move_pieces takes the item count once and relies on it, so the list must not grow after the
    // start. A nested sequence is closed too, since its parent has already stored its length.
    if (s.begun || s.parent != kNoRecord) {
        log::warn("tween: {} on a sequence that has started or is a piece of another; left out", what);
        return false;
    }
    return true;
}

// Takes over a standalone tween as a piece starting at `at` plus its own delay. With prepend it
// goes to the front instead, and both `at` and set_last are ignored.
void TweenManager::add_piece(std::uint32_t sequence, Tween piece, double at, bool set_last, bool prepend) {
    if (!editable(sequence, "adding a piece")) return;
    // An index means something only in its own manager's pool, so a tween of another manager is
    // refused.
    TweenRecord* p = piece.manager_ == this ? find(piece.index_, piece.generation_) : nullptr;
    if (!p) {
        log::warn("tween: a sequence was given a tween that is not active; left out");
        return;
    }
    // Requiring that neither side has a parent and that the two differ keeps the nesting a tree,
    // so walks down the items always end.
    if (piece.index_ == sequence || p->parent != kNoRecord || p->begun) {
        log::warn(
            "tween: a sequence was given itself, a piece of another or a tween already started; left out");
        return;
    }
    // An endless piece would have no length to place the following ones after.
    if (p->loops < 0) {
        log::warn("tween: infinite loops inside a sequence play once");
        p->loops = 1;
    }
    // The delay becomes part of the item's start on the timeline and is cleared on the piece, as
    // move_to does not look at delays.
    const double delay = p->delay;
    const double length = p->duration * p->loops;
    p->delay = 0.0f;
    p->delay_left = 0.0;
    p->parent = sequence;
    compact_ = true;
    TweenRecord& s = rec(sequence);
    at = std::max(0.0, at);
    if (prepend) {
        // Everything already there moves back to make room: a piece at 0 of length 2, with one of
        // delay 0.5 and length 1 put in front, ends up at 1.5, and the duration is 3.5.
        for (SequenceItem& item : s.items) item.start += delay + length;
        s.last_start += delay + length;
        s.duration += delay + length;
        s.items.insert(s.items.begin(), SequenceItem{piece.index_, piece.generation_, delay, length, false});
        return;
    }
    if (s.items.capacity() == 0) s.items.reserve(kItemsAtOnce);
    // With `at` 3, delay 1 and length 2 the piece starts at 4 and the sequence lasts at least 6.
    // last_start records 3, the place before the delay.
    s.items.push_back(SequenceItem{piece.index_, piece.generation_, at + delay, length, false});
    s.duration = std::max(s.duration, at + delay + length);
    if (set_last) s.last_start = at;
}

// The function lives in a record of its own, so it is found and killed like any other piece.
// move_pieces calls it directly and never marks it complete, which lets it fire on every crossing.
void TweenManager::add_callback(std::uint32_t sequence, TweenCallback fn, double at, bool prepend) {
    if (!editable(sequence, "adding a callback")) return;
    at = std::max(0.0, at);
    const std::uint32_t index = allocate();
    TweenRecord& c = rec(index);
    c.kind = TweenKind::Callback;
    c.parent = sequence;
    c.on_complete = std::move(fn);
    compact_ = true;
    TweenRecord& s = rec(sequence);
    const SequenceItem item{index, c.generation, at, 0.0, true};
    // The place in the list matters among callbacks at the same time: going forward, the one in
    // front runs first. Nothing is shifted on the timeline.
    if (prepend) {
        s.items.insert(s.items.begin(), item);
    } else {
        s.items.push_back(item);
    }
    // A callback beyond the last piece stretches the sequence, or the timeline would never reach
    // it.
    s.duration = std::max(s.duration, at);
}

// An interval has no record; it is only a gap. In front it shifts all the items, at the end it
// lengthens the duration, and last_start then points to where the gap begins.
void TweenManager::add_interval(std::uint32_t sequence, double seconds, bool prepend) {
    if (!editable(sequence, "adding an interval")) return;
    seconds = std::max(0.0, std::isnan(seconds) ? 0.0 : seconds);
    TweenRecord& s = rec(sequence);
    if (prepend) {
        for (SequenceItem& item : s.items) item.start += seconds;
        s.last_start += seconds;
    } else {
        s.last_start = s.duration;
    }
    s.duration += seconds;
}

// --- handles

TweenManager* Tween::live_manager() const {
    if (!manager_ || generation_ == 0) return nullptr;
    const auto& managers = live_managers();
    return std::find(managers.begin(), managers.end(), manager_) != managers.end() ? manager_ : nullptr;
}

}  // namespace cv
