#pragma once
// The pause screen: shown while the game is paused, hidden once it runs again. It only shows the
// state and how to leave it; the window resumes on a tap or Esc (the game's own input does not run
// while paused, so the screen takes no clicks of its own).
#include "game/presentation/CanvasController.h"

class PauseCanvasController : public CanvasController<PauseCanvasController> {
protected:
    // After the frame: the pause flag is read whether or not the game ran this frame.
    void late_update() override;

private:
    bool _shown = false;
};
