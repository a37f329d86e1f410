/*
 * Drives a whole-number count with a tween over a fraction from 0 to 1 and calls back when the
 * rounded value changes.
 */
#include "game/progression/IntIncreaser.h"

#include <cmath>
#include <utility>

#include "platform/tween/tweens.h"

std::shared_ptr<IntIncreaser> IntIncreaser::Increase(int startNumber, int targetNumber,
                                                     OnNumberChange onNumberChange, float duration) {
    auto increaser = std::make_shared<IntIncreaser>();
    increaser->InternalIncrease(startNumber, targetNumber, std::move(onNumberChange), duration);
    return increaser;
}

void IntIncreaser::InternalIncrease(int startNumber, int targetNumber, OnNumberChange onNumberChange,
                                    float duration) {
    // Only matters when an object is used again, as Increase() makes a new one per count. With
    // equal ends the old count is stopped and none starts.
    _increaserTween.kill();
    if (targetNumber == startNumber) return;
    // The eased fraction drives the value in double, so every int stays exact and the end is
    // the target itself.
    int last = 0;
    const double from = startNumber;
    // Widened before subtracting, as the distance between two ints can exceed the int range.
    const double span = static_cast<double>(targetNumber) - from;
    _increaserTween =
        cv::tween::value_float(0.0f, 1.0f, duration,
                               [from, span, last, report = std::move(onNumberChange)](float t) mutable {
                                   // Rounds to the nearest number where a plain cast would cut
                                   // off: from 0 to 51 at t = 0.25 gives 12.75, reported as 13. A
                                   // fast count jumps over the values between two frames.
                                   const int value = static_cast<int>(std::nearbyint(from + span * t));
                                   if (value == last) return;
                                   last = value;
                                   if (report) report(value);
                               })
            .set_ease(cv::Ease::OutSine);
}
