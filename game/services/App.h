#pragma once
// Start-up of the outside services, and the forwarding of the level events to analytics.
#include "platform/core/component.h"
#include "platform/core/event.h"

class BraskGameManager;

class App : public cv::Component {
protected:
    void on_enable() override;
    void on_disable() override;

private:
    BraskGameManager* GameManagerInScene();
    void OnLevelStart();
    void OnLevelFail();
    void OnLevelComplete();

    cv::WeakRef<BraskGameManager> _braskGameManager;
    cv::Subscription _levelStart;
    cv::Subscription _levelFail;
    cv::Subscription _levelComplete;
};
