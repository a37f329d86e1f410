#pragma once
// Scene: owns the root objects and runs the component lifecycle.
//
// Lifecycle order, written once:
//  - Activation (an object becomes active in the hierarchy, parents before children): for each
//    component in order, awake (first time only), then on_enable if it is enabled.
//  - Deactivation (parents before children): on_disable of every live-enabled component, and its
//    routines stop.
//  - Start runs in the frame's start pass for every component enabled since; components enabled by
//    a start hook are started in the same pass. A component joins the update, fixed-update and
//    late-update lists once it has started.
//  - Immediate destruction: deactivation, then on_destroy of every awake component of the subtree;
//    the objects leave the hierarchy and their weak references read empty at once. Their memory is
//    kept until the end of the frame, so a walk that is under way stays safe.
// Lists are guarded while they are walked: removals leave a gap filled after the walk; additions
// during a walk are reached by that walk; no component is called twice in one walk.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace cv {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    // Under a parent that is already destroyed, the new object is destroyed at once (error line).
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // A copy of the template under parent (null: a root), woken once the builder returns.
    SceneObject& instantiate(const Template& t, SceneObject* parent = nullptr);
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void destroy_all();

    std::size_t root_count() const { return roots_.size(); }
    SceneObject& root(std::size_t i) const { return *roots_[i]; }

    // First component of type T on an object active in the hierarchy, in hierarchy order.
    template <typename T>
    T* find_first() const;
    template <typename T>
    std::vector<T*> find_all(bool include_inactive = false) const;
    // First active object with this name anywhere in the scene.
    SceneObject* find_object(std::string_view name) const;
    SceneObject* find_object_with_tag(std::string_view tag) const;

    bool building() const { return building_ > 0; }

    // The frame's phases; the engine calls them in its order.
    void run_start();
    void run_update();
    void run_fixed_update();
    void run_late_update();
    void collect();

    // Counters for tests and benchmarks.
    std::size_t listed(FrameHook hook) const;

private:
    friend class SceneObject;
    friend class Component;

    void on_attached(SceneObject& object, Component& component);
    void activate(SceneObject& object);
    void deactivate(SceneObject& object);
    void enable_component(Component& c);
    void disable_component(Component& c);
    void wake_component(Component& c);
    void end_component(Component& c);
    void end_object(SceneObject& object);
    void add_to_lists(Component& c);
    void remove_from_lists(Component& c);
    void run_list(FrameHook hook);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    void attach_child(SceneObject* parent, std::unique_ptr<SceneObject> child);

    template <typename T>
    static void collect_in(const SceneObject& o, bool include_inactive, std::vector<T*>& out);

    Engine* engine_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // One list per FrameHook, at its hook_slot.
    std::vector<Component*> lists_[kFrameHookCount];
    int walking_[kFrameHookCount] = {0, 0, 0};
    bool dirty_[kFrameHookCount] = {false, false, false};
    std::uint32_t walk_serial_[kFrameHookCount] = {0, 0, 0};
    std::vector<Component*> pending_start_;
    std::vector<std::unique_ptr<SceneObject>> dead_objects_;
    std::vector<std::unique_ptr<Component>> dead_components_;
    int building_ = 0;
};

template <typename T>
void Scene::collect_in(const SceneObject& o, bool include_inactive, std::vector<T*>& out) {
    if (o.destroyed()) return;
    if (!include_inactive && !o.active_in_hierarchy()) return;
    for (T* t : o.get_components<T>()) out.push_back(t);
    for (std::size_t i = 0; i < o.child_count(); ++i) collect_in(o.child(i), include_inactive, out);
}

template <typename T>
T* Scene::find_first() const {
    for (const auto& r : roots_) {
        if (T* t = r->get_component_in_children<T>(false)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::find_all(bool include_inactive) const {
    std::vector<T*> out;
    for (const auto& r : roots_) collect_in(*r, include_inactive, out);
    return out;
}

}  // namespace cv
