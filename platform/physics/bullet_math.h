/*
 * Copies vectors, quaternions and poses between GLM and Bullet component by component, without
 * changing units or axes.
 */
#pragma once
// Internal to platform/physics: conversions between GLM and Bullet values.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cv::bullet {

inline btVector3 to_bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm::quat's constructor takes w first, while btQuaternion takes it last; passing them in the
// same order would give another rotation.
inline glm::quat to_glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform to_bt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}

}  // namespace cv::bullet
