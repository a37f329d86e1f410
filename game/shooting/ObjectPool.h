#pragma once
// ObjectPool<T>: reuse of spawned objects, by the component T they carry (ObjectPool<Ball>).
//
// GetObject hands out the oldest returned object, or spawns a new copy of the template at the
// world origin under the level root when none is waiting. Objects come back through
// AddObjectToPoolFromOutside; the pool never destroys or deactivates them, and the caller places
// and reinitialises what it gets. An object destroyed while waiting (its level went away) is
// skipped.
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "game/game_flow/LevelManager.h"
#include "platform/core/engine.h"
#include "platform/core/lifetime.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

template <typename T>
class ObjectPool {
public:
    explicit ObjectPool(const cv::Template* prefab) : _prefab(prefab) { Pool.reserve(8); }

    // Waiting for reuse, oldest first.
    std::vector<cv::WeakRef<T>> Pool;

    // A waiting object, or a new one; null (with an error line) when there is no template or its
    // copy carries no T.
    T* GetObject() {
        if (T* reused = GetObjectFromPool()) return reused;
        ++_freeObjectCount;
        return SpawnObject();
    }

    void AddObjectToPoolFromOutside(T* objectToAdd) { AddObjectToPool(objectToAdd); }

    // How many objects this pool has spawned.
    [[nodiscard]] int SpawnedCount() const { return _freeObjectCount; }
    [[nodiscard]] const cv::Template* Prefab() const { return _prefab; }

private:
    T* SpawnObject() {
        if (!_prefab || !*_prefab || !cv::Engine::exists()) {
            cv::log::error("ObjectPool: no template to spawn from; nothing is handed out.");
            return nullptr;
        }
        cv::SceneObject* parent = LevelManager::Instance ? &LevelManager::Instance->object() : nullptr;
        const cv::Template* prefab = _prefab;
        // Placed before it wakes, so its components see where it is.
        const cv::Template placed{prefab->name, [prefab](cv::SceneObject& root) {
                                      root.transform().set_position(glm::vec3(0.0f));
                                      root.transform().set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                                      prefab->build(root);
                                  }};
        cv::SceneObject& copy = cv::Engine::current().scene().instantiate(placed, parent);
        T* component = copy.get_component<T>();
        if (!component)
            cv::log::error("ObjectPool: template '{}' carries no component of the pooled kind.",
                           prefab->name);
        return component;
    }

    T* GetObjectFromPool() {
        while (!IsPoolEmpty() && IsThereEnoughObjectToCountPool()) {
            const cv::WeakRef<T> first = Pool.front();
            Pool.erase(Pool.begin());
            if (T* live = first.get()) return live;
        }
        return nullptr;
    }

    [[nodiscard]] bool IsThereEnoughObjectToCountPool() const {
        return _freeObjectCount > _thresholdToAddPool;
    }
    [[nodiscard]] bool IsPoolEmpty() const { return Pool.empty(); }

    void AddObjectToPool(T* objectToAdd) {
        if (objectToAdd) Pool.push_back(objectToAdd->template weak_ref<T>());
    }

    int _thresholdToAddPool = 0;
    const cv::Template* _prefab = nullptr;
    int _freeObjectCount = 0;
};
