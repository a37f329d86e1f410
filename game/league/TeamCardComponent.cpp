/*
 * Fills one offer card from a team's data and passes clicks to the callback given with it; a
 * widget that is not set is skipped.
 */
#include "game/league/TeamCardComponent.h"

#include <fmt/format.h>

#include "game/league/OpponentTeamData.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void TeamCardComponent::Init(const OpponentTeamData& data, std::function<void()> onAction, int cashAmount) {
    if (SelectedFrame) SelectedFrame->set_active(false);
    if (Background) Background->set_sprite(data.teamBackground);
    if (TeamLogo) {
        TeamLogo->object().set_active(!data.logo.empty());
        TeamLogo->set_sprite(data.logo);
    }
    if (TeamJersey) TeamJersey->set_sprite(data.jersey);
    if (TeamName) TeamName->set_text(data.name);
    if (CashAmount) CashAmount->set_text(fmt::format("+ {0}{1}", CashIcon, cashAmount));
    // Cleared even when there is no button, so an earlier offer's action does not stay subscribed.
    _click.reset();
    if (SelfButton) {
        const cv::Lifetime life = lifetime();
        // The lifetime is captured by value, so a click arriving after the card is destroyed does
        // nothing.
        _click = SelfButton->on_click().listen([life, action = std::move(onAction)] {
            if (!life.expired() && action) action();
        });
    }
}

void TeamCardComponent::SetSelected(bool state) {
    if (SelectedFrame) SelectedFrame->set_active(state);
}
