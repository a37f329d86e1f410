/*
 * Drives components through their hooks as objects are created, switched on and off, and
 * destroyed. Activation takes a component through awake and on_enable into a pending queue; the
 * start pass moves it from there into per-hook lists, which the update walks call. Hooks may
 * re-enter these methods, so state flags change before a hook runs, loops work on copies or by
 * index, and removed entries become null gaps. Destroyed objects and components are parked until
 * collect() frees them, so it must run when no walk is under way.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cv {
namespace {

// A copy, because hooks run while the caller loops may add or remove children; the raw pointers
// stay valid since destroyed objects are kept until collect().
std::vector<SceneObject*> children_of(const SceneObject& o) {
    std::vector<SceneObject*> out;
    out.reserve(o.child_count());
    for (std::size_t i = 0; i < o.child_count(); ++i) out.push_back(&o.child(i));
    return out;
}

std::vector<Component*> components_of(const SceneObject& o) {
    std::vector<Component*> out;
    out.reserve(o.component_count());
    for (std::size_t i = 0; i < o.component_count(); ++i) out.push_back(&o.component(i));
    return out;
}

}  // namespace

Scene::Scene(Engine& engine) : engine_(&engine) {}

Scene::~Scene() {
    destroy_all();
    collect();
}

SceneObject& Scene::create_object(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    attach_child(parent, std::move(owned));
    // Under a parent destroyed earlier in the frame: born destroyed, and freed with that parent at
    // the end of the frame, so that nothing of it wakes or stays listed.
    if (parent && parent->destroyed()) {
        if (building_ == 0) {
            log::error("Object '{}' was created under '{}', which is destroyed: it is destroyed too.",
                       o.name(), parent->name());
        }
        o.life_.end();
    }
    return o;
}

SceneObject& Scene::instantiate(const Template& t, SceneObject* parent) {
    // A count, not a flag, because a builder may instantiate further copies: it goes 1, 2, 1, 0,
    // and only the outermost call activates.
    ++building_;
    SceneObject& root = create_object(t.name, parent);
    if (root.destroyed()) {
        log::error("A copy of '{}' was made under '{}', which is destroyed: it is destroyed too.", t.name,
                   parent->name());
    }
    if (t.build) t.build(root);
    --building_;
    if (building_ == 0 && root.active_in_hierarchy()) activate(root);
    return root;
}

void Scene::attach_child(SceneObject* parent, std::unique_ptr<SceneObject> child) {
    child->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(child));
    } else {
        roots_.push_back(std::move(child));
    }
}

std::unique_ptr<SceneObject> Scene::detach(SceneObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    // Ownership is taken before the erase, which would otherwise delete the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void Scene::on_attached(SceneObject& object, Component& c) {
    if (building_ > 0 || !object.active_in_hierarchy()) return;
    wake_component(c);
}

void Scene::wake_component(Component& c) {
    if (!c.awoken_) {
        // Set before the call so awake cannot run twice if it re-enters; the conditions below are
        // read afterwards because awake may disable, deactivate or destroy.
        c.awoken_ = true;
        c.awake();
    }
    if (c.enabled_ && !c.live_enabled_ && !c.destroyed() && c.object_->active_in_hierarchy())
        enable_component(c);
}

void Scene::enable_component(Component& c) {
    if (c.live_enabled_) return;
    c.live_enabled_ = true;
    if (c.started_) {
        add_to_lists(c);
    } else if (!c.pending_start_) {
        // Disabling does not clear this, so a component switched off and on before its start keeps
        // its single place in the queue.
        c.pending_start_ = true;
        pending_start_.push_back(&c);
    }
    c.on_enable();
}

void Scene::disable_component(Component& c) {
    if (!c.live_enabled_) return;
    c.live_enabled_ = false;
    remove_from_lists(c);
    c.on_disable();
}

// A hook may switch the object off or destroy it, so the state is tested again before each
// component, and the recursive call tests it for each child.
void Scene::activate(SceneObject& object) {
    if (object.destroyed() || !object.active_in_hierarchy()) return;
    for (Component* c : components_of(object)) {
        if (!c->destroyed() && !object.destroyed() && object.active_in_hierarchy()) wake_component(*c);
    }
    for (SceneObject* child : children_of(object)) {
        if (child->active_self_) activate(*child);
    }
}

// Makes no activity test, because set_active() has already cleared the flag when it calls this,
// while destroy() calls with it still set.
void Scene::deactivate(SceneObject& object) {
    for (Component* c : components_of(object)) {
        if (c->destroyed()) continue;
        disable_component(*c);
        engine_->routines().stop_all(c);
    }
    for (SceneObject* child : children_of(object)) {
        if (child->active_self_) deactivate(*child);
    }
}

void Scene::add_to_lists(Component& c) {
    for (const FrameHook hook : kFrameHooks) {
        const std::size_t k = hook_slot(hook);
        if (!(c.hooks_ & hook_bit(hook)) || c.list_index_[k] >= 0) continue;
        c.list_index_[k] = static_cast<std::int32_t>(lists_[k].size());
        lists_[k].push_back(&c);
    }
}

// A null gap keeps the other positions fixed. If B leaves [A, B, C] during its own update, C stays
// at index 2 and is reached next; erasing would shift it to 1 and the walk would miss it.
void Scene::remove_from_lists(Component& c) {
    for (const FrameHook hook : kFrameHooks) {
        const std::size_t k = hook_slot(hook);
        const std::int32_t i = c.list_index_[k];
        if (i < 0) continue;
        lists_[k][static_cast<std::size_t>(i)] = nullptr;
        c.list_index_[k] = -1;
        dirty_[k] = true;
    }
}

void Scene::end_component(Component& c) {
    // A component's own on_disable or on_destroy may destroy it (or its object) again.
    if (c.destroyed() || c.ending_) return;
    c.ending_ = true;
    disable_component(c);
    engine_->routines().stop_all(&c);
    if (c.awoken_) c.on_destroy();
    if (c.pending_start_) {
        // Nulled, not erased, because run_start() may be walking this queue by index.
        std::replace(pending_start_.begin(), pending_start_.end(), &c, static_cast<Component*>(nullptr));
        c.pending_start_ = false;
    }
    c.life_.end();
}

void Scene::end_object(SceneObject& object) {
    for (Component* c : components_of(object)) end_component(*c);
    for (SceneObject* child : children_of(object)) end_object(*child);
    object.life_.end();
}

void Scene::destroy(SceneObject& object) {
    // Hooks run by this destroy may ask for it again; the first call finishes the job.
    if (object.destroyed() || object.destroying_) return;
    object.destroying_ = true;
    // The active part of the subtree gets its on_disable calls before end_object() sends the first
    // on_destroy.
    if (object.active_in_hierarchy()) deactivate(object);
    end_object(object);
    dead_objects_.push_back(detach(object));
}

void Scene::destroy(Component& component) {
    if (component.destroyed()) return;
    end_component(component);
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    // on_destroy may destroy this component again: the inner call returns early from
    // end_component() and parks it, so the outer call finds nothing left to move.
    if (it != list.end()) {
        dead_components_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Scene::destroy_all() {
    while (!roots_.empty()) destroy(*roots_.back());
}

// Pushing in reverse makes the stack pop in hierarchy order: roots A (child A1) and B give [B, A],
// then [B, A1], so A1 is tried before B. An inactive object is dropped with its subtree, as its
// children are not pushed.
SceneObject* Scene::find_object(std::string_view name) const {
    std::vector<const SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->active_in_hierarchy()) continue;
        if (o->name() == name) return const_cast<SceneObject*>(o);
        for (std::size_t i = o->child_count(); i-- > 0;) stack.push_back(&o->child(i));
    }
    return nullptr;
}

SceneObject* Scene::find_object_with_tag(std::string_view tag) const {
    std::vector<const SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->active_in_hierarchy()) continue;
        if (o->tag() == tag) return const_cast<SceneObject*>(o);
        for (std::size_t i = o->child_count(); i-- > 0;) stack.push_back(&o->child(i));
    }
    return nullptr;
}

void Scene::run_start() {
    // Components enabled by a start hook are started in this same pass.
    for (std::size_t i = 0; i < pending_start_.size(); ++i) {
        Component* c = pending_start_[i];
        if (!c) continue;
        // Cleared even when the component is skipped below, so the next enable can queue it again.
        c->pending_start_ = false;
        if (c->started_ || !c->is_active_and_enabled()) continue;
        // Set before start() so that disabling and re-enabling inside it goes straight to the
        // lists; add_to_lists() below then skips what is already listed.
        c->started_ = true;
        c->start();
        if (c->live_enabled_ && !c->destroyed()) add_to_lists(*c);
    }
    pending_start_.clear();
}

void Scene::run_list(FrameHook hook) {
    const std::size_t k = hook_slot(hook);
    // A count, since a hook may walk the same list again; only the outermost walk closes the gaps.
    ++walking_[k];
    // A component that leaves and rejoins the list during the walk is appended again; the serial
    // keeps it to one call per walk.
    if (++walk_serial_[k] == 0) walk_serial_[k] = 1;
    const std::uint32_t serial = walk_serial_[k];
    auto& list = lists_[k];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || c->walked_[k] == serial) continue;
        c->walked_[k] = serial;
        switch (hook) {
            case FrameHook::Update:
                c->update();
                break;
            case FrameHook::FixedUpdate:
                c->fixed_update();
                break;
            case FrameHook::LateUpdate:
                c->late_update();
                break;
        }
    }
    --walking_[k];
    if (walking_[k] == 0 && dirty_[k]) {
        // Closes the gaps in place and in order: [A, null, C] becomes [A, C], and C's stored index
        // goes from 2 to 1.
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->list_index_[k] = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
        dirty_[k] = false;
    }
}

void Scene::run_update() {
    run_list(FrameHook::Update);
}
void Scene::run_fixed_update() {
    run_list(FrameHook::FixedUpdate);
}
void Scene::run_late_update() {
    run_list(FrameHook::LateUpdate);
}

void Scene::collect() {
    // Components go first, so one destroyed apart from its object is freed while that object's
    // memory still exists.
    dead_components_.clear();
    dead_objects_.clear();
}

std::size_t Scene::listed(FrameHook hook) const {
    const auto& list = lists_[hook_slot(hook)];
    // Gaps can remain between walks, so the list's size could be too high.
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const Component* c) { return c != nullptr; }));
}

}  // namespace cv
