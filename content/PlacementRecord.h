#pragma once
// A placement as the zone, camera and environment files write it: world position (metres), world
// rotation (Euler degrees) and local scale, each three numbers.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/game_flow/DataHolder.h"
#include "platform/json/reader.h"

struct PlacementRecord {
    std::vector<float> position{0.0f, 0.0f, 0.0f};
    std::vector<float> euler{0.0f, 0.0f, 0.0f};
    std::vector<float> scale{1.0f, 1.0f, 1.0f};

    void read(cv::json::Reader& r) {
        r.member("position", position);
        r.member("euler", euler);
        r.member("scale", scale);
        for (const auto& [name, v] :
             {std::pair{"position", &position}, {"euler", &euler}, {"scale", &scale}}) {
            if (v->size() != 3) r.fail(name, "must hold three numbers");
        }
    }

    // Only the placement; the template stays as it was.
    void ApplyTo(DataHolder& holder) const {
        holder.position = {position[0], position[1], position[2]};
        holder.euler = {euler[0], euler[1], euler[2]};
        holder.scale = {scale[0], scale[1], scale[2]};
    }
};
