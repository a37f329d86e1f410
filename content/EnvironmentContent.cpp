/*
 * Builds the list of environments from JSON, joining each record to a camera section loaded
 * earlier. The camera content must therefore be loaded first and must outlive the result, which
 * keeps pointers to its sections instead of copies. Records keep their file order, and the first
 * bad one ends the load with no partial result.
 */
#include "content/EnvironmentContent.h"

#include <string>
#include <vector>

#include "content/MaterialRecord.h"
#include "content/PlacementRecord.h"
#include "platform/core/material.h"
#include "platform/json/record.h"

namespace {

struct EnvironmentRecord {
    std::string name;
    std::string cameraSection;
    MaterialRecord courtMaterial;
    PlacementRecord player;
    PlacementRecord shootBar;

    void read(cv::json::Reader& r) {
        r.member("name", name);
        r.member("cameraSection", cameraSection);
        r.member("courtMaterial", courtMaterial);
        r.member("player", player);
        r.member("shootBar", shootBar);
    }
};

struct EnvironmentsFile {
    std::vector<EnvironmentRecord> environments;
    void read(cv::json::Reader& r) {
        r.member("environments", environments);
        // The ok() test keeps this message for a list that was read properly and has no entries,
        // not one that failed to read.
        if (r.ok() && environments.empty()) r.fail("environments", "at least one environment is needed");
    }
};

}  // namespace

cv::Result<EnvironmentContent> LoadEnvironmentContent(const std::filesystem::path& file,
                                                      const CameraContent& cameras) {
    const auto records = CV_TRY(cv::json::load_record<EnvironmentsFile>(file));
    EnvironmentContent content;
    for (std::size_t i = 0; i < records.environments.size(); ++i) {
        const EnvironmentRecord& record = records.environments[i];
        EnvironemtSets set;
        set.cameraSection = cameras.Find(record.cameraSection);
        // Find gives null for an unknown name, caught here before the set is stored; a bad second
        // record is reported as environments[1].
        if (!set.cameraSection)
            return cv::Error{file.filename().string() + ": environments[" + std::to_string(i) +
                             "]: unknown camera section '" + record.cameraSection + "'"};
        record.player.ApplyTo(set.playerDataHolder);
        record.shootBar.ApplyTo(set.shootBarDataHolder);
        set.courtMaterial = record.courtMaterial.Create();
        content.holder.UserAndCamTransformSets.push_back(std::move(set));
    }
    return content;
}
