#pragma once
// The screen that gathers the feedback texts of play: the exhaustion warning, the money text, the
// perfect text and the streak counter. The world-space texts are authored beside the canvas; the
// screen only hands them out.
#include "game/presentation/CanvasController.h"

class AnimatedText;
class MoneyText;
class WorldScaleText;
class StrikeText;

class AnimatedTextCanvasController : public CanvasController<AnimatedTextCanvasController> {
public:
    // Scene values.
    AnimatedText* m_slowdownText = nullptr;
    ::MoneyText* m_moneyText = nullptr;
    WorldScaleText* m_perfectText = nullptr;
    ::StrikeText* m_strikeText = nullptr;

    AnimatedText* SlowdownText() const { return m_slowdownText; }
    ::MoneyText* MoneyText() const { return m_moneyText; }
    WorldScaleText* PerfectText() const { return m_perfectText; }
    ::StrikeText* StrikeText() const { return m_strikeText; }
};
