/*
 * Looks up, replaces and exports keyed values by walking a vector, which keeps the order in which
 * keys were first set.
 */
#include "platform/sdk/parameter_bag.h"

namespace cv::sdk {

const ParameterBag::Value* ParameterBag::find(std::string_view key) const {
    for (const Entry& e : entries_) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

void ParameterBag::put(std::string_view key, Value value) {
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    // Adding an entry may move the others in memory, so a pointer from find() must not be kept
    // across a set.
    entries_.emplace_back(std::string(key), std::move(value));
}

nlohmann::ordered_json ParameterBag::to_json() const {
    auto object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_) {
        std::visit([&, &k = key](const auto& v) { object[k] = v; }, value);
    }
    return object;
}

}  // namespace cv::sdk
