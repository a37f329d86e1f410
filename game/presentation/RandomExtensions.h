#pragma once
// Random picks over the engine's one random source, so a seeded run repeats them exactly.
#include <cstddef>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"

class RandomExtensions {
public:
    // An element with every index equally likely; null for an empty list.
    template <typename T>
    [[nodiscard]] static const T* GetRandom(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[static_cast<std::size_t>(cv::random().range(0, static_cast<int>(list.size())))];
    }

    // `time` elements drawn without replacement from a copy of the list, in the order drawn. Asking
    // for more than the list holds is a caller's fault: an error line, and the whole list comes back
    // in a random order.
    template <typename T>
    [[nodiscard]] static std::vector<T> GetRandoms(const std::vector<T>& list, int time) {
        std::vector<T> pool = list;
        std::vector<T> drawn;
        const std::size_t count = Clamp(time, pool.size(), "GetRandoms");
        drawn.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(cv::random().range(0, static_cast<int>(pool.size())));
            drawn.push_back(pool[k]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return drawn;
    }

    static constexpr long long MAX_CANDIDATES = 1 << 20;

    // `time` distinct integers out of 0 .. end - start - 1, in the order drawn (the shot's lucky
    // numbers, with start 0). More than MAX_CANDIDATES candidates: an error line and none.
    [[nodiscard]] static std::vector<int> GetRandomNumbers(int start, int end, int time);

    // `number` when `limit` is 0; otherwise uniform in [number - limit, number + limit].
    [[nodiscard]] static float GetRandomNumberAroundTo(float number, float limit);

private:
    static std::size_t Clamp(int time, std::size_t available, const char* what) {
        if (time <= 0) return 0;
        if (static_cast<std::size_t>(time) > available) {
            cv::log::error("{}: {} picks asked of {} candidates; drawing all of them", what, time, available);
            return available;
        }
        return static_cast<std::size_t>(time);
    }
};
