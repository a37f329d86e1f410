/*
 * Converts engine timings into millisecond samples, reduces them to percentiles and writes both to
 * a JSON file. Summary copies one field at a time out of the samples through Of, which calls
 * Percentile on that copy, so the recorded order stays intact. Write builds on Summary, then adds
 * the raw rows in the order they were recorded.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/output_file.h"

FrameSample GameFrameSample(double time, const cv::Engine::PhaseTimes& phases, double frameMs, int drawCalls,
                            std::int64_t triangles) {
    // Input time is added to the update, so a phase of 0.002 s input and 0.003 s update shows as 5
    // ms.
    const auto ms = [](double seconds) { return static_cast<float>(seconds * 1000.0); };
    return FrameSample{time,
                       ms(phases.input + phases.update),
                       ms(phases.physics),
                       ms(phases.draw),
                       static_cast<float>(frameMs),
                       drawCalls,
                       triangles};
}

double Percentile(std::vector<double>& values, double q) {
    if (values.empty()) return 0.0;
    q = std::clamp(q, 0.0, 1.0);
    const auto n = values.size();
    // For 10 values, q 0.5 gives rank 5 and q 0.99 gives rank 10, the largest. A q of 0 gives rank
    // 0, which the clamp lifts to 1 so that rank - 1 stays a valid index.
    auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(n)));
    rank = std::clamp<std::size_t>(rank, 1, n);
    // A partial sort is enough: it puts the wanted value in its sorted place without ordering the
    // rest.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank - 1), values.end());
    return values[rank - 1];
}

namespace {

template <typename Field>
Percentiles Of(const std::vector<FrameSample>& samples, Field field) {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const FrameSample& s : samples) values.push_back(static_cast<double>(field(s)));
    Percentiles p;
    if (values.empty()) return p;
    // Percentile reorders the copy, which harms neither later call, since the result depends on
    // the values and not on their order. No samples leaves all three figures at 0.
    p.max = *std::max_element(values.begin(), values.end());
    p.p99 = Percentile(values, 0.99);
    p.p50 = Percentile(values, 0.50);
    return p;
}

nlohmann::ordered_json Json(const Percentiles& p) {
    // Milliseconds to the microsecond are plenty, and keep the file readable.
    const auto tidy = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    return {{"p50", tidy(p.p50)}, {"p99", tidy(p.p99)}, {"max", tidy(p.max)}};
}

}  // namespace

FrameSummary FrameStats::Summary() const {
    FrameSummary s;
    s.frames = samples_.size();
    s.updateMs = Of(samples_, [](const FrameSample& f) { return f.updateMs; });
    s.physicsMs = Of(samples_, [](const FrameSample& f) { return f.physicsMs; });
    s.drawMs = Of(samples_, [](const FrameSample& f) { return f.drawMs; });
    s.frameMs = Of(samples_, [](const FrameSample& f) { return f.frameMs; });
    s.drawCalls = Of(samples_, [](const FrameSample& f) { return f.drawCalls; });
    s.triangles = Of(samples_, [](const FrameSample& f) { return f.triangles; });
    return s;
}

cv::Status FrameStats::Write(const std::filesystem::path& path, const std::string& mode, int width,
                             int height, const std::string& gl) const {
    const FrameSummary s = Summary();
    nlohmann::ordered_json j;
    j["mode"] = mode;
    j["width"] = width;
    j["height"] = height;
    j["gl"] = gl;
    j["frames"] = s.frames;
    j["summary"] = {{"update_ms", Json(s.updateMs)},   {"physics_ms", Json(s.physicsMs)},
                    {"draw_ms", Json(s.drawMs)},       {"frame_ms", Json(s.frameMs)},
                    {"draw_calls", Json(s.drawCalls)}, {"triangles", Json(s.triangles)}};
    j["columns"] = {"time", "update_ms", "physics_ms", "draw_ms", "frame_ms", "draw_calls", "triangles"};
    // rows refers into j, whose ordered object keeps its members in a vector. Adding another key
    // to j while rows is in use could move them and leave the reference dangling.
    auto& rows = j["samples"] = nlohmann::ordered_json::array();
    const auto ms = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    for (const FrameSample& f : samples_) {
        // The values must stay in the order of the columns list above, the only thing that names
        // them.
        rows.push_back({std::round(f.time * 1e6) / 1e6, ms(f.updateMs), ms(f.physicsMs), ms(f.drawMs),
                        ms(f.frameMs), f.drawCalls, f.triangles});
    }
    // The GL description is the driver's text: any bytes that are not UTF-8 become U+FFFD.
    const cv::Status written =
        WriteWholeFile(path, j.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    if (!written) return cv::Error{"the frame figures were not written: " + written.error()};
    return {};
}
