/*
 * Writes a label directly or through a counter whose callback sets the text. Each SetPropText
 * stops the count in progress first, so that an older count does not overwrite a newer value.
 */
#include "game/progression/PropHolder.h"

#include <cstdlib>
#include <string>

#include "game/progression/IntIncreaser.h"
#include "platform/ui/text.h"

void PropHolder::SetPropText(std::string_view text) {
    if (_increaser) _increaser->StopIncrease();
    if (m_propText) m_propText->set_text(text);
}

void PropHolder::SetPropText(int number) {
    SetPropText(std::to_string(number));
}

void PropHolder::SetPropTextWithIncreaser(int startNumber, int targetNumber) {
    // Widened: the two ends may lie a whole int range apart.
    if (std::llabs(static_cast<long long>(targetNumber) - startNumber) <= 1) {
        SetPropText(targetNumber);
        return;
    }
    // Ends the previous count and shows the start value until the counter's first call.
    SetPropText(startNumber);
    // The shared counter may outlast this component, so its callback tests the lifetime before
    // using any member.
    const cv::Lifetime life = lifetime();
    _increaser = IntIncreaser::Increase(
        startNumber, targetNumber,
        [this, life](int value) {
            if (!life.expired() && m_propText) m_propText->set_text(std::to_string(value));
        },
        INCREASE_SECONDS);
}

void PropHolder::on_disable() {
    if (_increaser) _increaser->StopIncrease();
}
