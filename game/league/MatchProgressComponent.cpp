/*
 * Switches the mark's scene objects from the stored defeat mark, read once per Init, and the
 * caller's flag for the current opponent.
 */
#include "game/league/MatchProgressComponent.h"

#include "game/league/Opponent.h"
#include "platform/core/scene_object.h"

void MatchProgressComponent::Init(const Opponent& player, bool isCurrentOpponentPlayer) {
    const bool defeated = player.defeated();
    if (CompletedIcon) CompletedIcon->set_active(defeated);
    if (CurrentPlayer) CurrentPlayer->set_active(isCurrentOpponentPlayer);
    if (ProgressBar) ProgressBar->set_active(defeated);
}
