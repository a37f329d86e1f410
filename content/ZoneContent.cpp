/*
 * Reads the coach's zones into records, checks them and builds the zone and sub-zone objects the
 * game uses. ZoneContent owns both kinds in two separate lists, and a zone refers to its sub-zones
 * by plain pointers. Schedule gives out the zones in file order, also as plain pointers. These all
 * stay valid when the content is moved, since the objects are held through unique pointers, but
 * not after it is destroyed.
 */
#include "content/ZoneContent.h"

#include <string>

#include "content/PlacementRecord.h"
#include "platform/json/record.h"

namespace {

struct BarRecord {
    float yellowPosY = 0.0f;
    float initialHeight = 0.0f;
    float perfectHeight = 1.0f;

    void read(cv::json::Reader& r) {
        r.member("yellowPosY", yellowPosY);
        r.member("initialHeight", initialHeight);
        r.member("perfectHeight", perfectHeight);
        // Written as a negated comparison so that a NaN fails too; perfectHeight < 0 would let it
        // through. A height of exactly 0 is accepted.
        if (r.ok() && !(perfectHeight >= 0.0f)) r.fail("perfectHeight", "must not be negative");
    }
};

struct SubZoneRecord {
    std::string name;
    // May be empty; the check below looks only at the counts that are given.
    std::vector<int> shootCountsToPass;
    PlacementRecord camera;
    PlacementRecord player;
    PlacementRecord shootBar;
    PlacementRecord opponent;

    void read(cv::json::Reader& r) {
        r.member("name", name);
        r.member("shootCountsToPass", shootCountsToPass);
        r.member("camera", camera);
        r.member("player", player);
        r.member("shootBar", shootBar);
        r.member("opponent", opponent);
        // After a failed read the members may be half filled, so they are not judged.
        if (!r.ok()) return;
        for (const int count : shootCountsToPass) {
            if (count < 1) return r.fail("shootCountsToPass", "every basket count must be at least 1");
        }
    }
};

struct ZoneRecord {
    std::string name;
    // These initial values hold wherever reading leaves a member untouched: three points, an
    // effect of 1 and one basket to pass.
    int pointPerShoot = 3;
    float accuracyEffect = 1.0f;
    int shootCountToPass = 1;
    BarRecord shootBar;
    cv::AnimationCurve ballYCurve;
    std::vector<SubZoneRecord> subZones;

    void read(cv::json::Reader& r) {
        r.member("name", name);
        r.member("pointPerShoot", pointPerShoot);
        r.member("accuracyEffect", accuracyEffect);
        r.member("shootCountToPass", shootCountToPass);
        r.member("shootBar", shootBar);
        r.member("ballYCurve", ballYCurve);
        r.member("subZones", subZones);
        if (!r.ok()) return;
        if (pointPerShoot < 0) return r.fail("pointPerShoot", "must not be negative");
        if (!(accuracyEffect >= 0.0f)) return r.fail("accuracyEffect", "must not be negative");
        if (shootCountToPass < 1) return r.fail("shootCountToPass", "must be at least 1");
        // Tested once reading has succeeded, so an empty list here is what the file amounts to and
        // not the result of a broken entry.
        if (subZones.empty()) return r.fail("subZones", "a zone needs at least one place to shoot from");
    }
};

struct ZonesFile {
    std::vector<ZoneRecord> zones;
    void read(cv::json::Reader& r) {
        r.member("zones", zones);
        if (r.ok() && zones.empty()) r.fail("zones", "the coach schedule needs at least one zone");
    }
};

}  // namespace

// Makes a new vector at each call; changing its order or length leaves the content alone, but the
// zones it points at are shared.
std::vector<ShootZone*> ZoneContent::Schedule() const {
    std::vector<ShootZone*> schedule;
    schedule.reserve(zones.size());
    for (const auto& z : zones) schedule.push_back(z.get());
    return schedule;
}

cv::Result<ZoneContent> LoadZoneContent(const std::filesystem::path& file) {
    const auto records = CV_TRY(cv::json::load_record<ZonesFile>(file));
    ZoneContent content;
    for (const ZoneRecord& record : records.zones) {
        auto zone = std::make_unique<ShootZone>();
        zone->m_zoneName = record.name;
        zone->m_pointPerShootOnZone = record.pointPerShoot;
        zone->m_accuracyEffect = record.accuracyEffect;
        zone->m_shootCountToPassZone = record.shootCountToPass;
        zone->m_shootBarProperties.m_yellowPosY = record.shootBar.yellowPosY;
        zone->m_shootBarProperties.m_initialHeight = record.shootBar.initialHeight;
        zone->m_shootBarProperties.m_perfectHeight = record.shootBar.perfectHeight;
        zone->m_ballYCurve = record.ballYCurve;
        for (const SubZoneRecord& s : record.subZones) {
            auto sub = std::make_unique<ShootSubZone>();
            sub->m_name = s.name;
            sub->m_shootCountsToPass = s.shootCountsToPass;
            // ApplyTo takes three elements from each list unchecked; PlacementRecord::read has
            // already refused other sizes.
            s.camera.ApplyTo(sub->m_camDataHolder);
            s.player.ApplyTo(sub->m_playerDataHolder);
            s.shootBar.ApplyTo(sub->m_shootBarDataHolder);
            s.opponent.ApplyTo(sub->m_opponentPlayerDataHolder);
            // The zone's pointer has to be taken before the next line moves the owner away. The
            // owning list is flat: zones with two and three places give it five entries, while the
            // zones themselves list two and three.
            zone->m_subZones.push_back(sub.get());
            content.subZones.push_back(std::move(sub));
        }
        content.zones.push_back(std::move(zone));
    }
    return content;
}
