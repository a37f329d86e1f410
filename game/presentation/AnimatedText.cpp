/*
 * Gives the feedback texts two transform helpers: turning to the main camera and scaling all axes
 * alike.
 */
#include "game/presentation/AnimatedText.h"

#include "platform/core/camera.h"
#include "platform/core/scene_object.h"

void AnimatedText::FaceMainCamera() {
    if (const cv::Camera* camera = cv::Camera::main()) transform().look_at(camera->transform().position());
}

void AnimatedText::SetUniformScale(float scale) {
    transform().set_local_scale(glm::vec3(scale));
}
