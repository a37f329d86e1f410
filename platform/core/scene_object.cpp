/*
 * Keeps an object's place in the tree and its own active flag, and tells the scene when a change
 * alters whether the object is active in the hierarchy. Ownership moves through the scene's
 * detach() and attach_child(), and the scene runs the hooks; while a template is being built, only
 * the stored state changes.
 */
#include "platform/core/scene_object.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace cv {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::active_in_hierarchy() const {
    if (destroyed()) return false;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->active_self_) return false;
    }
    return true;
}

void SceneObject::set_active(bool active) {
    if (destroyed() || active == active_self_) return;
    // Under an inactive parent only the flag changes; activating the ancestor later picks it up.
    const bool parent_active = !parent_ || parent_->active_in_hierarchy();
    active_self_ = active;
    if (!parent_active || scene_->building()) return;
    if (active) {
        scene_->activate(*this);
    } else {
        scene_->deactivate(*this);
    }
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (destroyed() || parent == parent_ || parent == this) return;
    // Moving an object below its own descendant would make a cycle of owners cut off from the
    // roots.
    if (parent && parent->is_descendant_of(*this)) return;
    if (parent && parent->destroyed()) {
        log::error("'{}' was not moved under '{}', which is destroyed.", name_, parent->name());
        return;
    }
    const bool was_active = active_in_hierarchy();
    const glm::vec3 world_pos = transform_.position();
    const glm::quat world_rot = transform_.rotation();
    const glm::vec3 world_scale = transform_.lossy_scale();
    auto owned = scene_->detach(*this);
    scene_->attach_child(parent, std::move(owned));
    if (keep_world) {
        transform_.set_position(world_pos);
        transform_.set_rotation(world_rot);
        // Undoes the new parent's scale per axis: world scale 2 under a parent of scale 4 needs
        // local scale 0.5.
        const glm::vec3 parent_scale = parent ? parent->transform().lossy_scale() : glm::vec3(1.0f);
        transform_.set_local_scale(world_scale / parent_scale);
    }
    const bool now_active = active_in_hierarchy();
    if (scene_->building() || was_active == now_active) return;
    if (now_active) {
        scene_->activate(*this);
    } else {
        scene_->deactivate(*this);
    }
}

SceneObject* SceneObject::find_child(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    // For "a/b" the first turn looks up a and leaves b; the last part has no slash and leaves the
    // path empty. An empty path returns this object, and a missing part ends the loop with null.
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->find_child(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::is_descendant_of(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component& c = *component;
    // The back pointer and hook mask must be set before on_attached(), which may run awake and
    // on_enable at once.
    c.object_ = this;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    scene_->on_attached(*this, c);
    return c;
}

}  // namespace cv
