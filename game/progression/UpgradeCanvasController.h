#pragma once
// The upgrade screen: the three track buttons at the bottom of the training screen, and the count
// of upgrades the user has bought (paid or rewarded) under "upgradeCount".
//
// While enabled it counts every purchase (GameManager::OnUpgraded) and, on the very first one,
// asks the training screen to show itself, so the match button is offered from then on.
#include <glm/vec4.hpp>

#include "game/presentation/CanvasController.h"
#include "platform/core/event.h"

class UpgradeCanvasController : public CanvasController<UpgradeCanvasController> {
public:
    static constexpr const char* UPGRADE_COUNT_PREF = "upgradeCount";

    // Value-label colours of the buyable and not-buyable button looks.
    glm::vec4 EnableTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 DisableTextColor{0.25f, 0.27f, 0.32f, 1.0f};

    [[nodiscard]] static int GetUserUpgradeCount();
    static void IncreaseUserUpgradeCount();
    // The training screen after the first purchase ever (count exactly 1).
    void ShowTrainingAfterFirstUpgrade();

protected:
    void on_enable() override;
    void on_disable() override;

private:
    cv::ScopedSubscription _upgraded;
};
