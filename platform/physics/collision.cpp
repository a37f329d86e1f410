/*
 * Both accessors go through collider, so it must be set first.
 */
#include "platform/physics/collision.h"

#include "platform/physics/collider.h"

namespace cv {

SceneObject& Collision::object() const {
    return collider->object();
}
Transform& Collision::transform() const {
    return collider->transform();
}

}  // namespace cv
