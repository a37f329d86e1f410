#pragma once
// The versus screen between training and a match: both players' headings, the accuracy and
// stamina rows, and the keep-training and match-time buttons. The versus state fills the rows
// and headings through the accessors and shows the screen once its camera move has arrived.
//
// Each button acts once: a press makes both non-interactable until the screen is shown again.
#include <functional>

#include "game/presentation/CanvasController.h"
#include "platform/core/event.h"

class StateMachine;
class VersusPropHolder;
class VersusUIPlayerInfo;
namespace cv::ui {
class Button;
}

class VersusCanvasController : public CanvasController<VersusCanvasController> {
public:
    cv::ui::Button* m_keepTrainingButton = nullptr;
    cv::ui::Button* m_matchTimeButton = nullptr;
    VersusPropHolder* m_versusACCPropHolder = nullptr;
    VersusPropHolder* m_versusSTMPropHolder = nullptr;
    VersusUIPlayerInfo* m_userInfo = nullptr;
    VersusUIPlayerInfo* m_opponentInfo = nullptr;

    [[nodiscard]] VersusPropHolder* VersusAccPropHolder() const { return m_versusACCPropHolder; }
    [[nodiscard]] VersusPropHolder* VersusStmPropHolder() const { return m_versusSTMPropHolder; }
    [[nodiscard]] VersusUIPlayerInfo* UserInfo() const { return m_userInfo; }
    [[nodiscard]] VersusUIPlayerInfo* OpponentInfo() const { return m_opponentInfo; }

    // Both buttons live with one action each, the match progress bar, then the screen.
    void Show(StateMachine& machine);
    // The match progress bar is part of this screen, though a canvas of its own: it goes too.
    void Hide() override;

private:
    using CanvasController<VersusCanvasController>::Show;
    void SetButtonsInteractable(bool interactable);

    cv::ScopedSubscription _keepTrainingClick;
    cv::ScopedSubscription _matchTimeClick;
};
