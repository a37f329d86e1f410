// Spreadsheet text: Read never fails on any bytes, values keep their promises, and for short
// lines the hand-written splitters agree with the regular expressions they stand for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/CSVReader.h"

namespace {

// std::regex recurses per character; keep the comparison to lines it handles quickly.
constexpr std::size_t REGEX_CHECK_BYTES = 128;

// .NET's Regex.Split: the pieces between matches, empty ones at either end included.
std::vector<std::string> RegexSplit(const std::string& text, const std::regex& re) {
    std::vector<std::string> pieces;
    auto from = text.cbegin();
    for (auto it = std::sregex_iterator(text.cbegin(), text.cend(), re); it != std::sregex_iterator(); ++it) {
        pieces.emplace_back(from, (*it)[0].first);
        from = (*it)[0].second;
    }
    pieces.emplace_back(from, text.cend());
    return pieces;
}

bool Same(const std::vector<std::string_view>& views, const std::vector<std::string>& strings) {
    if (views.size() != strings.size()) return false;
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i] != strings[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string_view> lines;
    CSVReader::SplitLines(text, lines);
    const std::vector<CSVReader::Row> rows = CSVReader::Read(text);
    if (rows.size() + 1 > lines.size() && !rows.empty()) std::abort();

    std::vector<std::string_view> headers;
    CSVReader::SplitCells(lines.front(), headers);
    for (const CSVReader::Row& row : rows) {
        if (row.empty() || row.size() > headers.size()) std::abort();
        for (const auto& [key, value] : row) {
            if (const float* f = std::get_if<float>(&value); f != nullptr && !std::isfinite(*f)) std::abort();
            if (const auto* s = std::get_if<std::string>(&value);
                s != nullptr && s->find('\\') != std::string::npos) {
                std::abort();
            }
            if (!key.empty() && (key.front() == '"' || key.back() == '"')) std::abort();
        }
    }

    if (size <= REGEX_CHECK_BYTES) {
        static const std::regex line_split{std::string(CSVReader::LINE_SPLIT_RE)};
        static const std::regex cell_split{std::string(CSVReader::SPLIT_RE)};
        const std::string whole(text);
        if (!Same(lines, RegexSplit(whole, line_split))) std::abort();
        std::vector<std::string_view> cells;
        for (const std::string_view line : lines) {
            CSVReader::SplitCells(line, cells);
            if (!Same(cells, RegexSplit(std::string(line), cell_split))) std::abort();
        }
    }
    return 0;
}
