#pragma once
// The reusable base of the game root: the three level events and the saved level number.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

class BraskGameManager : public cv::Component {
public:
    inline static cv::Event<> OnLevelStart;
    inline static cv::Event<> OnLevelFail;
    inline static cv::Event<> OnLevelComplete;

    static constexpr const char* LevelSaveString = "level";

    // Consulted only inside the development editor.
    bool ShouldSaveProgress = true;

    virtual int GetLevel() = 0;
    virtual int GetLevelIndex() = 0;
    virtual std::string GetLevelString() = 0;
    virtual void PreviousLevel() = 0;
    virtual void RestartLevel() = 0;
    virtual void SkipLevel() = 0;
    virtual void JumpToLevel(int targetLevel) = 0;
    virtual void SaveLevel(int targetLevel);

    int GetSavedLevel() const;
    void LevelStart() { OnLevelStart.raise(); }
    void LevelFail() { OnLevelFail.raise(); }
    void LevelComplete() { OnLevelComplete.raise(); }
};
