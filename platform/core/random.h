#pragma once
// The engine's one seedable random source (xoshiro128**, seeded through splitmix64).
// Integer ranges exclude the maximum; float ranges include both ends. The same seed gives the same
// sequence on every machine.
#include <cstdint>

namespace cv {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { set_seed(seed); }

    void set_seed(std::uint64_t seed);
    std::uint32_t next_u32();

    // [min, max); min when max <= min.
    int range(int min, int max);
    // [min, max], in either order.
    float range(float min, float max);
    // [0, 1].
    float value();

private:
    std::uint32_t s_[4] = {};
};

// The current engine's generator.
Random& random();

}  // namespace cv
