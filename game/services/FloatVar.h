#pragma once
// A shared float tuning value (the camera's height, follow speed and shake speed).

class FloatVar {
public:
    float Value = 0.0f;
};
