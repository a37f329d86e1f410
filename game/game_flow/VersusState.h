#pragma once
// Between training and a match, still in the training level: the camera turns to the two players
// standing face to face, and once it has arrived the versus canvas compares them and offers
// keep-training (back to TrainingState, no level switch) or match-time (the match level).
#include "game/game_flow/DataHolder.h"
#include "game/game_flow/State.h"

class CameraSection;

class VersusState : public State {
public:
    VersusState() : State("VersusState") {}

    // Authored: the versus view, and where the user and the opponent stand for it.
    const CameraSection* m_versusCamSection = nullptr;
    DataHolder m_userDataHolder;
    DataHolder m_opponentDataHolder;

    void OnStateEnter(StateMachine& machine) override;
    void OnStateExit(StateMachine& machine) override;

    // Authoring aid: the two data holders from where the players stand now. The flow never calls it.
    void ReadPlayers(const StateMachine& machine);
};
