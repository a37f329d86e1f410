#pragma once
// A shared animation curve: maps t (0..1 over the animation) to a value. The multiplier bar uses
// it as the easing of its sweep. Linear until authored; content sets Curve to its shape.
#include <functional>

class AnimationCurveAsset {
public:
    std::function<float(float)> Curve = [](float t) { return t; };

    // An asset whose curve was emptied reads 0 everywhere, like a curve without keys.
    float Evaluate(float t) const { return Curve ? Curve(t) : 0.0f; }
};
