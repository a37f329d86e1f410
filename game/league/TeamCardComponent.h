#pragma once
// One team card of the transfer offer: the team's background, logo, jersey and name, the cash
// bonus of choosing it, and a frame shown while it is the chosen card. The whole card is a button.
#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event.h"

struct OpponentTeamData;
namespace cv {
class SceneObject;
}
namespace cv::ui {
class Button;
class Image;
class Text;
}  // namespace cv::ui

class TeamCardComponent : public cv::Component {
public:
    // The text renderer's inline cash icon.
    static constexpr std::string_view CashIcon = "<sprite=\"cash\" index=0>";

    // Scene values.
    cv::ui::Text* TeamName = nullptr;
    cv::ui::Text* CashAmount = nullptr;
    cv::ui::Image* Background = nullptr;
    cv::ui::Image* TeamLogo = nullptr;
    cv::ui::Image* TeamJersey = nullptr;
    cv::ui::Button* SelfButton = nullptr;
    cv::SceneObject* SelectedFrame = nullptr;

    // Shows the team with "+ <cash icon>{cashAmount}"; a click on the card calls onAction (the
    // only click action from now on).
    void Init(const OpponentTeamData& data, std::function<void()> onAction, int cashAmount);
    void SetSelected(bool state);

private:
    cv::ScopedSubscription _click;
};
