/*
 * Plays particle effects and schedules the removal of the object that carries them. The three play
 * functions differ in what they destroy: the system's parent, the system's own object once
 * detached, or a fresh copy of a template. On success each hands that object to DestroyAfter, and
 * nothing is remembered between calls.
 */
#include "game/presentation/ParticleExtensions.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/particle_system.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

void ParticleExtensions::DestroyAfter(cv::SceneObject& object, float seconds) {
    // The callback runs later, so it looks the object up again through a weak reference; a plain
    // reference could dangle by then.
    cv::WeakRef<cv::SceneObject> target = object.weak_ref();
    cv::tween::delayed_call(seconds, [target] {
        if (cv::SceneObject* o = target.get()) o->scene().destroy(*o);
    }).set_link(object.lifetime());
}

void ParticleExtensions::PlayDisableDestroy(cv::ParticleSystem& particleSystem) {
    cv::SceneObject* parent = particleSystem.object().parent();
    if (!parent) {
        cv::log::error("PlayDisableDestroy: '{}' has no parent to hide and destroy; playing it alone",
                       particleSystem.object().name());
        particleSystem.play();
        return;
    }
    if (parent->child_count() > 0) {
        // The child is picked by position, so the order under the parent matters: if the system is
        // itself child 0, its own renderer is switched off.
        if (auto* renderer = parent->child(0).get_component<cv::Renderer>()) renderer->set_enabled(false);
    }
    particleSystem.play();
    DestroyAfter(*parent, particleSystem.main().start_lifetime);
}

void ParticleExtensions::PlayLocalAndDestroy(cv::ParticleSystem& particleSystem) {
    // Once detached, the effect no longer goes away with its former parent.
    particleSystem.object().set_parent(nullptr, true);
    particleSystem.play();
    DestroyAfter(particleSystem.object(), particleSystem.main().start_lifetime);
}

cv::ParticleSystem* ParticleExtensions::CopyPlayAndDestroy(const cv::Template& effect, glm::vec3 position,
                                                           glm::quat rotation, float destroyTime) {
    if (!cv::Engine::exists()) return nullptr;
    cv::SceneObject& copy = cv::Engine::current().scene().instantiate(effect);
    copy.transform().set_position(position);
    copy.transform().set_rotation(rotation);
    auto* system = copy.get_component<cv::ParticleSystem>();
    if (!system) {
        cv::log::error("CopyPlayAndDestroy: template '{}' has no particle system; the copy is removed",
                       effect.name);
        copy.scene().destroy(copy);
        return nullptr;
    }
    system->play();
    // Exactly 0 selects the start lifetime; 2.5 removes the copy after 2.5 s.
    DestroyAfter(copy, destroyTime == 0.0f ? system->main().start_lifetime : destroyTime);
    return system;
}
