#pragma once
// SceneObject: a named node of the scene with a transform, components and children.
//
// The parent owns its children; the scene owns the roots. Components are added with
// add_component<T>(args...). While a template is being built nothing is woken; the whole copy
// wakes when the build ends (scene.h).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/core/transform.h"

namespace cv {

class Scene;

inline constexpr int kDefaultLayer = 0;
inline constexpr int kUiLayer = 5;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);
    bool destroyed() const { return !life_.alive(); }

    SceneObject* parent() const { return parent_; }
    // Moves this object under another parent (null: a root). Keeps its world placement when
    // keep_world is set, else keeps its local values.
    void set_parent(SceneObject* parent, bool keep_world = true);
    std::size_t child_count() const { return children_.size(); }
    SceneObject& child(std::size_t i) const { return *children_[i]; }
    SceneObject* find_child(std::string_view name) const;
    // "a/b/c" below this object.
    SceneObject* find(std::string_view path) const;
    bool is_descendant_of(const SceneObject& ancestor) const;

    template <typename T, typename... Args>
    T& add_component(Args&&... args);
    template <typename T>
    T* get_component() const;
    template <typename T>
    std::vector<T*> get_components() const;
    // Calls f(T&) for each live component of type T, in order, without gathering them; f must not
    // add or remove components of this object.
    template <typename T, typename F>
    void for_each_component(F&& f) const;
    // This object first, then its descendants depth first.
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <typename T>
    T* get_component_in_parent() const;
    std::size_t component_count() const { return components_.size(); }
    Component& component(std::size_t i) const { return *components_[i]; }

    WeakRef<SceneObject> weak_ref() { return WeakRef<SceneObject>(this, life_.watch()); }
    Lifetime lifetime() const { return life_.watch(); }

private:
    friend class Scene;
    friend class Component;

    Component& attach(std::unique_ptr<Component> component, std::uint8_t hooks);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = kDefaultLayer;
    bool active_self_ = true;
    bool destroying_ = false;  // a destroy is under way; hooks may ask for it again
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
    LifeToken life_;
};

// A hook counts as overridden unless the class still names the base's own function; a hook the
// probe cannot see (overridden as private) also counts, which only costs a call.
struct HookProbe {
    template <typename T>
    static constexpr std::uint8_t of() {
        std::uint8_t hooks = 0;
        using Base = void (Component::*)();
        if constexpr (requires { &T::update; }) {
            if constexpr (!std::is_same_v<decltype(&T::update), Base>) hooks |= hook_bit(FrameHook::Update);
        } else {
            hooks |= hook_bit(FrameHook::Update);
        }
        if constexpr (requires { &T::fixed_update; }) {
            if constexpr (!std::is_same_v<decltype(&T::fixed_update), Base>)
                hooks |= hook_bit(FrameHook::FixedUpdate);
        } else {
            hooks |= hook_bit(FrameHook::FixedUpdate);
        }
        if constexpr (requires { &T::late_update; }) {
            if constexpr (!std::is_same_v<decltype(&T::late_update), Base>)
                hooks |= hook_bit(FrameHook::LateUpdate);
        } else {
            hooks |= hook_bit(FrameHook::LateUpdate);
        }
        return hooks;
    }
};

template <typename T, typename... Args>
T& SceneObject::add_component(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "add_component needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned), HookProbe::of<T>());
    return ref;
}

template <typename T>
T* SceneObject::get_component() const {
    for (const auto& c : components_) {
        if (c->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
}

template <typename T, typename F>
void SceneObject::for_each_component(F&& f) const {
    for (const auto& c : components_) {
        if (c->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    }
}

template <typename T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->get_component_in_children<T>(include_inactive)) return t;
    }
    return nullptr;
}

template <typename T>
T* SceneObject::get_component_in_parent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->get_component<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

}  // namespace cv
