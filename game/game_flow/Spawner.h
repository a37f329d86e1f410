#pragma once
// Places pieces of the current level when the level root has loaded.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"

class GameManager;
class GameMode;
class Level;
class LevelManager;
struct DataHolder;
namespace cv {
struct Template;
}

class Spawner : public cv::Component {
public:
    Spawner();

    Level* GetLevel() const;
    ::LevelManager* GetLevelManager() const;
    GameMode* GetMode() const;

    virtual void Spawn() = 0;

    // A copy of data's template at its placement under placeHolder (the level root when null);
    // null when data has no template.
    cv::SceneObject* SpawnFromDataHolder(const DataHolder& data, cv::Transform* placeHolder);
    cv::SceneObject* InstantiateItem(const cv::Template& prefab, glm::vec3 position, glm::quat rotation,
                                     cv::Transform* parent);

protected:
    void on_enable() override;
    void on_disable() override;

    ::GameManager* _gameManager = nullptr;

private:
    cv::ScopedSubscription _loaded;
};

class PlayerSpawner : public Spawner {
public:
    void Spawn() override;

protected:
    void on_enable() override;
    void on_disable() override;
};

class CourtSpawner : public Spawner {
public:
    void Spawn() override;

protected:
    void on_enable() override;
    void on_disable() override;
};

class ReadableSpawner : public Spawner {
public:
    void Spawn() override;
};
