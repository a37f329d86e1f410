#include "game/presentation/RandomExtensions.h"

std::vector<int> RandomExtensions::GetRandomNumbers(int start, int end, int time) {
    const long long span = static_cast<long long>(end) - start;
    std::vector<int> candidates;
    // Callers draw a few numbers from a few dozen; a span this wide is a bad value, not a request.
    if (span > MAX_CANDIDATES) {
        cv::log::error("GetRandomNumbers: {} candidates is too many; no numbers drawn", span);
        return {};
    }
    if (span > 0) {
        candidates.reserve(static_cast<std::size_t>(span));
        for (long long i = 0; i < span; ++i) candidates.push_back(static_cast<int>(i));
    }
    return GetRandoms(candidates, time);
}

float RandomExtensions::GetRandomNumberAroundTo(float number, float limit) {
    if (limit == 0.0f) return number;
    return cv::random().range(number - limit, number + limit);
}
