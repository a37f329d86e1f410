/*
 * Turns a JSON list of camera sections into CameraSection objects that other content can look up
 * by name. SectionRecord reads and checks one entry, LoadCameraContent rejects repeated names and
 * copies each record into a section allocated on its own, and Find hands out plain pointers to
 * them. Those pointers stay good while the sections live, even when the vector grows or the
 * CameraContent is moved.
 */
#include "content/CameraContent.h"

#include <cmath>
#include <set>
#include <string>

#include "content/PlacementRecord.h"
#include "platform/json/record.h"
#include "platform/tween/easing.h"

namespace {

constexpr const char* kEaseChoice = "must name an easing such as \"OutQuad\" or \"InOutSine\"";

struct SectionRecord {
    std::string name;
    PlacementRecord placement;
    float duration = 0.0f;
    cv::Ease movementType = cv::kDefaultEase;
    cv::Ease rotationType = cv::kDefaultEase;

    void read(cv::json::Reader& r) {
        std::string movement(cv::ease_name(movementType));
        std::string rotation(cv::ease_name(rotationType));
        r.member("name", name);
        // Reads the placement's members from the same JSON object as name and duration, not from a
        // nested one.
        placement.read(r);
        r.member("duration", duration);
        r.member("movementType", movement);
        r.member("rotationType", rotation);
        if (!r.ok()) return;
        if (name.empty()) return r.fail("name", "must name the section");
        // Written as a negated comparison so that NaN fails too: NaN >= 0 is false, while a test
        // for duration < 0 would let it through.
        if (!(duration >= 0.0f)) return r.fail("duration", "must be zero (a jump) or more seconds");
        const auto move = cv::ease_from_name(movement);
        if (!move) return r.fail("movementType", kEaseChoice);
        const auto turn = cv::ease_from_name(rotation);
        if (!turn) return r.fail("rotationType", kEaseChoice);
        movementType = *move;
        rotationType = *turn;
    }
};

struct SectionsFile {
    std::vector<SectionRecord> sections;
    void read(cv::json::Reader& r) { r.member("sections", sections); }
};

}  // namespace

const CameraSection* CameraContent::Find(std::string_view name) const {
    for (const auto& s : sections) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

cv::Result<CameraContent> LoadCameraContent(const std::filesystem::path& file) {
    const auto records = CV_TRY(cv::json::load_record<SectionsFile>(file));
    const std::string where = file.filename().string();
    CameraContent content;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < records.sections.size(); ++i) {
        const SectionRecord& record = records.sections[i];
        // insert reports false for a name already in the set; with sections A, B, A the load fails
        // at sections[2].
        if (!names.insert(record.name).second)
            return cv::Error{where + ": sections[" + std::to_string(i) + "]: the name '" + record.name +
                             "' is used twice"};
        auto section = std::make_unique<CameraSection>();
        section->name = record.name;
        record.placement.ApplyTo(section->cameraDataHolder);
        section->cameraDataHolder.duration = record.duration;
        section->cameraDataHolder.movementType = record.movementType;
        section->cameraDataHolder.rotationType = record.rotationType;
        content.sections.push_back(std::move(section));
    }
    return content;
}
