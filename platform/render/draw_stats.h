#pragma once
// DrawStats: what one pass submitted to GL, summed over passes for the frame statistics.
#include <cstdint>

namespace cv::render {

struct DrawStats {
    int draw_calls = 0;
    std::int64_t triangles = 0;

    DrawStats& operator+=(const DrawStats& other) {
        draw_calls += other.draw_calls;
        triangles += other.triangles;
        return *this;
    }
};

[[nodiscard]] inline DrawStats operator+(DrawStats a, const DrawStats& b) {
    return a += b;
}

}  // namespace cv::render
