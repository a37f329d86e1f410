#pragma once
// The coach schedule's zones and sub-zones of content/data/zones.json, in schedule order.
#include <filesystem>
#include <memory>
#include <vector>

#include "game/coach_schedule/ShootSubZone.h"
#include "game/coach_schedule/ShootZone.h"
#include "platform/core/result.h"

class ZoneContent {
public:
    std::vector<std::unique_ptr<ShootSubZone>> subZones;
    std::vector<std::unique_ptr<ShootZone>> zones;

    // The zones as the manager lists them.
    [[nodiscard]] std::vector<ShootZone*> Schedule() const;
};

// A missing or malformed file, no zone, a zone without sub-zones, a basket target below 1 or a
// negative points or accuracy value is a failure naming the file and the member.
cv::Result<ZoneContent> LoadZoneContent(const std::filesystem::path& file);
