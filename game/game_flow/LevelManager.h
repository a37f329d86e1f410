#pragma once
// The root of a spawned level: when it starts, the spawners place the level's pieces.
#include "platform/core/component.h"

class PlayerSpawner;
class CourtSpawner;
class Court;

class LevelManager : public cv::Component {
public:
    inline static LevelManager* Instance = nullptr;

    cv::Transform* spawnersParent = nullptr;  // authored
    cv::Transform* SpawnersParent() const { return spawnersParent; }

    ::PlayerSpawner* PlayerSpawner = nullptr;
    ::CourtSpawner* CourtSpawner = nullptr;
    ::Court* Court = nullptr;

protected:
    void awake() override { Instance = this; }
    void start() override;
    void on_destroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
