/*
 * Carries out the component calls that need the owning object, its scene or the engine's routine
 * scheduler. They go through object_, which starts null, so a component must be attached before
 * they are used.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace cv {

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}

void Component::set_enabled(bool enabled) {
    if (enabled == enabled_ || destroyed()) return;
    enabled_ = enabled;
    // Before awake or on an inactive object, only the flag changes and the scene is not told.
    if (!awoken_ || !object_->active_in_hierarchy()) return;
    if (enabled) {
        object_->scene().enable_component(*this);
    } else {
        object_->scene().disable_component(*this);
    }
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed() && object_->active_in_hierarchy();
}

RoutineHandle Component::start_routine(Routine routine) {
    // While it is being destroyed (its on_destroy), nothing would ever stop the routine.
    if (destroyed() || ending_ || !object_->active_in_hierarchy()) {
        log::error("Routine not started: object '{}' is inactive or destroyed.", object_->name());
        return {};
    }
    // The component is passed as the routine's owner, the same key stop_all_routines uses to stop
    // its routines.
    return object_->scene().engine().routines().start(this, std::move(routine));
}

void Component::stop_routine(RoutineHandle handle) {
    object_->scene().engine().routines().stop(handle);
}

void Component::stop_all_routines() {
    object_->scene().engine().routines().stop_all(this);
}

}  // namespace cv
