#pragma once
// Component: the unit of behaviour on a scene object.
//
// Lifecycle (the scene calls these; see scene.h for the frame order):
//   awake        once, when the object is first active in the hierarchy (even if disabled)
//   on_enable    each time the component becomes active and enabled
//   start        once, before its first update, fixed_update or late_update
//   update / fixed_update / late_update   per frame, per physics step, after the frame
//   on_disable   each time it stops being active and enabled
//   on_destroy   once, if it was awake, when it or its object is destroyed
// A component joins the per-frame, per-step and late lists only if its class overrides that hook,
// so idle components cost nothing per frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/lifetime.h"
#include "platform/core/routine.h"

namespace cv {

// Named constants for the hooks that run from the scene's lists, one list each (as Godot names
// NOTIFICATION_PROCESS). At namespace scope, not in Component, so that none of these names hides
// a name that a component class uses for its own.
enum class FrameHook : std::uint8_t { Update, FixedUpdate, LateUpdate };
inline constexpr std::size_t kFrameHookCount = static_cast<std::size_t>(FrameHook::LateUpdate) + 1;
inline constexpr FrameHook kFrameHooks[kFrameHookCount] = {FrameHook::Update, FrameHook::FixedUpdate,
                                                           FrameHook::LateUpdate};
// The hook's list in the scene, and its slot in each component's records of the lists.
constexpr std::size_t hook_slot(FrameHook hook) {
    return static_cast<std::size_t>(hook);
}
// The hook's bit in the set of hooks a component class overrides.
constexpr std::uint8_t hook_bit(FrameHook hook) {
    return static_cast<std::uint8_t>(1u << hook_slot(hook));
}

class SceneObject;
class Scene;
class Transform;
class Collider;
struct Collision;
struct HookProbe;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool is_active_and_enabled() const;
    bool destroyed() const { return !life_.alive(); }

    template <typename T>
    T* get_component() const;

    // Routines run on the scene's scheduler and stop when the object is deactivated or destroyed.
    // The routine runs at once up to its first wait.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();

    template <typename T = Component>
    WeakRef<T> weak_ref() {
        return WeakRef<T>(static_cast<T*>(this), life_.watch());
    }
    Lifetime lifetime() const { return life_.watch(); }

protected:
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // Contacts, delivered after each physics step to every component of the object whose collider
    // (or whose rigid body's collider) took part. `other` is valid only during the call.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}

private:
    friend class Scene;
    friend class SceneObject;
    friend struct HookProbe;
    friend class PhysicsWorld;

    SceneObject* object_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_enabled_ = false;   // on_enable ran and on_disable has not
    bool pending_start_ = false;  // queued for the next start pass
    bool ending_ = false;         // its destruction has begun; hooks may ask for it again
    std::uint8_t hooks_ = 0;      // hook_bit of each hook the class overrides
    std::int32_t list_index_[kFrameHookCount] = {-1, -1, -1};
    std::uint32_t walked_[kFrameHookCount] = {0, 0, 0};  // the walk of each list that last called it
};

}  // namespace cv

// Component::get_component is defined in scene_object.h, which component headers include.
