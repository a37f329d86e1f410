#pragma once
// Counts an integer from a start to a target over some seconds (OutSine) and reports each new
// whole value once, never the start of 0 and nothing at all when start equals target. The count
// runs whether or not the returned object is kept.
#include <functional>
#include <memory>

#include "platform/tween/tween.h"

class IntIncreaser {
public:
    using OnNumberChange = std::function<void(int)>;

    [[nodiscard]] static std::shared_ptr<IntIncreaser> Increase(int startNumber, int targetNumber,
                                                                OnNumberChange onNumberChange,
                                                                float duration);

    void StopIncrease() { _increaserTween.kill(); }
    [[nodiscard]] bool IsIncreasing() const { return _increaserTween.is_active(); }

    void InternalIncrease(int startNumber, int targetNumber, OnNumberChange onNumberChange, float duration);

private:
    cv::Tween _increaserTween;
};
