#pragma once
// A shared bool tuning value: components that point at the same asset see the same value.

class BoolVar {
public:
    bool Value = false;
};
