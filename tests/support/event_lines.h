#pragma once
// The lines of an events.jsonl, parsed.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace test_support {

// Every non-empty line as JSON; none when the file does not exist. Json may be
// nlohmann::ordered_json to keep members in written order.
template <typename Json = nlohmann::json>
std::vector<Json> read_json_lines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::istringstream in(read_bytes(file));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(Json::parse(line));
    }
    return lines;
}

}  // namespace test_support
