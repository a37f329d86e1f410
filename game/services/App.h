#pragma once
// Start-up of the outside services, the forwarding of the level events to analytics and the
// attribution milestones. One in the game scene, for as long as it lives.
//
//   awake      social SDK (activate, or initialise first), crash and analytics dependency check
//   on_enable  analytics notifications (once; they stay subscribed while disabled), level events
//   start      attribution, with environment and log level from the remote configuration
//   on_disable the level events stop
//
// The game never starts the analytics service that delivers the remote configuration, and never
// waits for it: its values are expected to be there when the game scene is built.
#include "platform/core/component.h"
#include "platform/core/event.h"

class BraskGameManager;

class App : public cv::Component {
public:
    // Level numbers that send an attribution milestone when completed.
    static constexpr int MILESTONE_LEVELS[] = {10, 20, 30, 40, 50};

    // Set when the crash and analytics service reports its dependencies available. Nothing reads
    // it; the ad impression events go to that service either way.
    inline static bool IsCrashAnalyticsReady = false;

protected:
    void awake() override;
    void on_enable() override;
    void start() override;
    void on_disable() override;
    void on_destroy() override;

private:
    // Static: the services may call back after this component is gone.
    static void InitCallback();
    static void OnHideUnity(bool isGameShown);
    static void InitCrashAnalytics();
    static void InitAttribution();

    BraskGameManager* GameManagerInScene();
    void OnLevelStart();
    void OnLevelFail();
    void OnLevelComplete();

    cv::WeakRef<BraskGameManager> _braskGameManager;
    cv::ScopedSubscription _levelStart;
    cv::ScopedSubscription _levelFail;
    cv::ScopedSubscription _levelComplete;
    cv::ScopedSubscription _analyticsInitialised;
    cv::ScopedSubscription _analyticsOpenResult;
    cv::ScopedSubscription _remoteConfigLoaded;
};
