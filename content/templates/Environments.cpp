/*
 * Creates the environment changer under a parent and connects it to the environment content.
 */
#include "content/templates/Environments.h"

#include "content/EnvironmentContent.h"
#include "game/game_flow/EnvironmentChanger.h"
#include "platform/core/scene.h"

namespace templates {

EnvironmentChanger& AddEnvironmentChanger(cv::SceneObject& parent, const EnvironmentContent& environments) {
    auto& changer =
        parent.scene().create_object(kEnvironmentChanger, &parent).add_component<EnvironmentChanger>();
    // Keeps a pointer into the caller's content, which must therefore outlive the changer.
    changer.m_environmentSetHolder = &environments.holder;
    return changer;
}

}  // namespace templates
