#pragma once
// The training screen's own canvas: the player card, the user's league name, one mark for each
// opponent of the current team (on once defeated) and the match button, which leads to the
// versus screen. It is shown only once the user has bought an upgrade; until then the match
// cannot be reached.
#include <functional>
#include <vector>

#include "game/presentation/CanvasController.h"
#include "platform/core/event.h"

class StateMachine;
namespace cv {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cv

class TrainingCanvasController : public CanvasController<TrainingCanvasController> {
public:
    cv::ui::Button* m_matchButton = nullptr;
    cv::ui::Text* m_leagueName = nullptr;
    // One mark per opponent of the current team, in playing order.
    std::vector<cv::SceneObject*> m_progressList;

    // Shown once an upgrade has been bought; otherwise the marks are cleared and it stays hidden.
    void ShowIfNotFirstTime(StateMachine& machine);
    // Marks, league name, the match button's one action, then the canvas.
    void Show(StateMachine& stateMachine);
    // Mark i on when opponent i of the current team is defeated.
    void SetProgress();
    // League name, and every mark off.
    void ResetProgress();
    // The name of the user's category ("Rookie1").
    void SetLeagueName();

private:
    using CanvasController<TrainingCanvasController>::Show;

    cv::ScopedSubscription _matchClick;
};
