#pragma once
// One mark of the match progress bar: whether its opponent is defeated and whether it is the
// opponent of the next match.
#include "platform/core/component.h"

struct Opponent;
namespace cv {
class SceneObject;
}

class MatchProgressComponent : public cv::Component {
public:
    // Scene values; ProgressBar may be absent.
    cv::SceneObject* CompletedIcon = nullptr;
    cv::SceneObject* CurrentPlayer = nullptr;
    cv::SceneObject* ProgressBar = nullptr;

    void Init(const Opponent& player, bool isCurrentOpponentPlayer);
};
