/*
 * Turns a frame's pointer state into down, up, click, enter and exit calls on scene components. A
 * raycast finds the top element, and a climb from it finds the nearest object with an enabled
 * handler. A press records its objects as weak references, later frames move the hover, and the
 * release reads those references and clears them. Handlers can change the scene during any send,
 * so objects are checked again between steps.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

namespace cv::ui {
namespace {

// Enabled event systems, oldest first.
std::vector<EventSystem*>& systems() {
    // Created at the first call, so registration does not depend on the initialisation order of
    // other globals.
    static std::vector<EventSystem*> list;
    return list;
}

template <typename H>
bool has_handler(const SceneObject& o) {
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        const Component& c = o.component(i);
        if (c.is_active_and_enabled() && dynamic_cast<const H*>(&c)) return true;
    }
    return false;
}

// The first object at or above `o` with an enabled handler of kind H.
template <typename H>
SceneObject* handler_object(SceneObject* o) {
    for (; o; o = o->parent()) {
        // An object whose handlers are all disabled does not stop the climb, so a parent can take
        // the event.
        if (has_handler<H>(*o)) return o;
    }
    return nullptr;
}

// Calls `call` on every enabled handler of kind H on the object. Components are read by index
// each time, so a handler may add components or destroy objects.
template <typename H, typename F>
void send(SceneObject& o, F&& call) {
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        Component& c = o.component(i);
        if (!c.is_active_and_enabled()) continue;
        if (auto* h = dynamic_cast<H*>(&c)) call(*h);
    }
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = systems();
    // When the oldest system is disabled, the next oldest becomes current.
    return list.empty() ? nullptr : list.front();
}

void EventSystem::on_enable() {
    systems().push_back(this);
}

void EventSystem::on_disable() {
    std::erase(systems(), this);
    // Drops the gesture without sending up or exit. After enabling again, a pointer still held is
    // ignored until its next down.
    press_.reset();
    click_.reset();
    hover_.reset();
    pressing_ = false;
}

void EventSystem::raycast_all(glm::vec2 screen_point, std::vector<RaycastResult>& out) const {
    raycast(scene(), screen_point, out);
}

void EventSystem::update() {
    if (current() != this) return;
    process(cv::pointer());
}

void EventSystem::process(const PointerFrame& pointer) {
    const glm::vec2 p = pointer.position;
    // Released and pressed again within the frame: the old press ends first.
    if (pointer.up && pointer.held && pressing_) release(p);
    // For a tap within one frame, down and up are set and held is not, so this press is followed
    // at once by the release below.
    if (pointer.down) press(p);
    if (pointer.up && !pointer.held) {
        if (pressing_) release(p);
    } else if (pointer.held && !pointer.down && pressing_) {
        hover(top_hit(p), p);
    }
}

SceneObject* EventSystem::top_hit(glm::vec2 position) {
    raycast_all(position, hits_);
    return hits_.empty() ? nullptr : hits_.front().object;
}

PointerEventData EventSystem::data(glm::vec2 position, SceneObject* hit) const {
    return PointerEventData{position, press_position_, hit, press_.get()};
}

void EventSystem::press(glm::vec2 position) {
    SceneObject* hit = top_hit(position);
    // Set before the hover change, because the enter and exit events carry the press position.
    press_position_ = position;
    pressing_ = true;
    hover(hit, position);
    // Enter and exit handlers have just run and may have destroyed the hit object.
    if (hit && hit->destroyed()) hit = nullptr;

    SceneObject* down = handler_object<PointerDownHandler>(hit);
    SceneObject* click = handler_object<PointerClickHandler>(hit);
    // Without a down handler, the click handler's object counts as pressed and so still receives
    // up.
    SceneObject* pressed = down ? down : click;
    press_ = pressed ? pressed->weak_ref() : WeakRef<SceneObject>{};
    click_ = click ? click->weak_ref() : WeakRef<SceneObject>{};
    if (down) {
        const PointerEventData d = data(position, hit);
        send<PointerDownHandler>(*down, [&](PointerDownHandler& h) { h.on_pointer_down(d); });
    }
}

void EventSystem::release(glm::vec2 position) {
    SceneObject* hit = top_hit(position);
    const PointerEventData d = data(position, hit);
    if (SceneObject* pressed = press_.get()) {
        send<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.on_pointer_up(d); });
    }
    // The up handlers may have changed the scene: look again.
    if (hit && hit->destroyed()) hit = nullptr;
    // Read after the up handlers, so one that calls cancel_click() still prevents this click.
    SceneObject* click = click_.get();
    // Searching again from the release point lets a press on a button's icon and a release on its
    // label count as one click, since both climb to the button.
    if (click && handler_object<PointerClickHandler>(hit) == click) {
        send<PointerClickHandler>(*click, [&](PointerClickHandler& h) { h.on_pointer_click(d); });
    }
    // Cleared before the exits are sent, so exit handlers see no pressed object.
    press_.reset();
    click_.reset();
    pressing_ = false;
    hover(nullptr, position);
}

void EventSystem::hover(SceneObject* now, glm::vec2 position) {
    SceneObject* old = hover_.get();
    if (old == now) return;
    // The nearest object at or above both elements, and everything above it, gets neither exit nor
    // enter: moving from icon to label inside a button leaves the button itself entered.
    SceneObject* common = nullptr;
    if (old && now) {
        for (SceneObject* a = old; a; a = a->parent()) {
            if (a == now || now->is_descendant_of(*a)) {
                common = a;
                break;
            }
        }
    }
    // Updated before the sends, so handlers that ask for the hovered object get the new one.
    hover_ = now ? now->weak_ref() : WeakRef<SceneObject>{};
    const PointerEventData d = data(position, now);
    for (SceneObject* o = old; o && o != common; o = o->parent()) {
        send<PointerExitHandler>(*o, [&](PointerExitHandler& h) { h.on_pointer_exit(d); });
    }
    for (SceneObject* o = now; o && o != common; o = o->parent()) {
        // An exit or earlier enter handler may have destroyed this object; the climb then ends and
        // its ancestors get no enter.
        if (o->destroyed()) break;
        send<PointerEnterHandler>(*o, [&](PointerEnterHandler& h) { h.on_pointer_enter(d); });
    }
}

}  // namespace cv::ui
