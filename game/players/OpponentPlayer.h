#pragma once
// The AI opponent's player: the shared player parts; its balls are the game mode's opponent ball.
// Registers with the state machine while enabled. Spawned in training too, where it only stands.
//
// Joining as they are built: its shooting timer (AIShootTimingController) and its stat setter
// (OpponentStatSetter).
#include "game/league/Opponent.h"
#include "game/players/Player.h"

class OpponentPlayer : public Player {
public:
    // Authored: the skinned mesh of the body.
    cv::Renderer* m_characterMesh = nullptr;

    [[nodiscard]] cv::Renderer* GetCharacterMesh() const override { return m_characterMesh; }
    // The league opponent this player stands for: the current one when it was created.
    [[nodiscard]] const ::Opponent& Opponent() const { return _opponent; }
    // Training shows the user alone: the rival's figure is hidden there (from every zone's view and
    // every camera move) and shown again for the versus screen. His play and stats go on as before.
    void ShowFigure(bool shown);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    ::Opponent _opponent;
};
