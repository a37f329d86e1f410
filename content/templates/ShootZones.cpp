/*
 * Builds the zone manager on its own child object and hands it the authored schedule.
 */
#include "content/templates/ShootZones.h"

#include "content/ZoneContent.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "platform/core/scene.h"

namespace templates {

ShootZoneManager& AddShootZoneManager(cv::SceneObject& parent, const ZoneContent& zones) {
    auto& manager =
        parent.scene().create_object(kShootZoneManager, &parent).add_component<ShootZoneManager>();
    // Filled only after add_component returns, so code run while attaching cannot see these zones.
    manager.m_shootZones = zones.Schedule();
    return manager;
}

}  // namespace templates
