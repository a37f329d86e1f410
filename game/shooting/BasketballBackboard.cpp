/*
 * Plays the board sound when a ball touches the backboard, whoever threw it.
 */
#include "game/shooting/BasketballBackboard.h"

#include "game/services/SoundManager.h"

void BasketballBackboard::InteractBegin(StateMachine& /*stateMachine*/, Ball& /*ball*/) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundManager::AudioType::Board);
}
