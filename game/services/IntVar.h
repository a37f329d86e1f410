#pragma once
// A shared 32-bit integer tuning value.
#include <cstdint>

class IntVar {
public:
    std::int32_t Value = 0;
};
