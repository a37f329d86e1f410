/*
 * Turns CSV text into rows keyed by the header line, with cells typed as whole number, float or
 * text. The text comes from a file through ReadAsset or from spreadsheet downloads, which are kept
 * by sheet name until GetCSV hands them out for Read. A counter of open downloads links
 * DownloadCsv and OnDownloaded: when it falls to zero, the completion action runs. That action
 * should be set before the first download is started.
 */
#include "game/services/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http.h"
#include "platform/net/url.h"
#include "platform/net/web_request.h"

namespace {

constexpr char QUOTE = '"';
// The blanks a number may carry around it.
constexpr std::string_view NUMBER_BLANKS = " \t\n\v\f\r";

// Cuts the trim characters from both ends only; those inside the text stay. The result is a view
// into the given text, empty when nothing else is left.
std::string_view TrimQuotes(std::string_view text) {
    const std::size_t first = text.find_first_not_of(CSVReader::TRIM_CHARS);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(CSVReader::TRIM_CHARS);
    return text.substr(first, last - first + 1);
}

std::string WithoutBackslashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\\'; });
    return out;
}

// The number part of a cell: blanks cut, and a '+' sign dropped (from_chars takes only '-').
// Empty when the text cannot be a number at all.
std::string_view NumberText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(NUMBER_BLANKS);
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(NUMBER_BLANKS) - first + 1);
    if (text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus sign and be read as -5; it stays text
        // instead.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return {};
    }
    return text;
}

// Tries a whole number, then a float, and otherwise keeps the text with its blanks. "12" gives the
// integer 12; "1.5" stops the integer parse at the dot and gives a float; "3000000000" does not
// fit 32 bits and becomes a float too.
CSVReader::Value ToValue(std::string text) {
    const std::string_view number = NumberText(text);
    if (!number.empty()) {
        const char* const end = number.data() + number.size();
        std::int32_t whole = 0;
        if (const auto [ptr, ec] = std::from_chars(number.data(), end, whole);
            ec == std::errc{} && ptr == end) {
            return whole;
        }
        float fraction = 0.0f;
        // from_chars also accepts words such as "inf" and "nan"; the finite check leaves those as
        // text.
        if (const auto [ptr, ec] = std::from_chars(number.data(), end, fraction, std::chars_format::general);
            ec == std::errc{} && ptr == end && std::isfinite(fraction)) {
            return fraction;
        }
    }
    return text;
}

}  // namespace

// Gives at least one line, even for empty data, and a final line break adds an empty last line.
// The lines are views, so data must outlive them. Quotation marks are not considered here.
void CSVReader::SplitLines(std::string_view data, std::vector<std::string_view>& lines) {
    lines.clear();
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(data.substr(start, i - start));
        // Two different break characters in a row count as one break, so "\r\n" ends one line,
        // while "\n\n" ends two and leaves an empty line between them.
        const bool pair =
            i + 1 < data.size() && (data[i + 1] == '\r' || data[i + 1] == '\n') && data[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(data.substr(start));
}

// In a,"b,c",d the first comma has two marks after it and splits, the second has one and stays in
// its cell, and the third has none and splits. That gives three cells, with the marks still on the
// middle one.
void CSVReader::SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    // A comma splits when an even number of quotation marks follows it on the line.
    const auto total = static_cast<std::size_t>(std::count(line.begin(), line.end(), QUOTE));
    std::size_t seen = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == QUOTE) {
            ++seen;
        } else if (line[i] == ',' && (total - seen) % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
}

CSVReader::Value CSVReader::ParseValue(std::string_view valueText) {
    return ToValue(std::string(valueText));
}

std::vector<CSVReader::Row> CSVReader::Read(std::string_view data) {
    std::vector<std::string_view> lines;
    SplitLines(data, lines);
    // A header alone, or empty data, gives no rows.
    if (lines.size() <= 1) return {};

    std::vector<std::string_view> cells;
    SplitCells(lines.front(), cells);
    std::vector<std::string> keys;
    keys.reserve(cells.size());
    // Copied into strings because cells is refilled for each line below.
    for (const std::string_view header : cells) keys.emplace_back(TrimQuotes(header));

    std::vector<Row> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SplitCells(lines[i], cells);
        // Drops blank lines, including the one after a final line break. The raw cell is tested,
        // so a first cell holding just a pair of quotation marks keeps its row.
        if (cells.front().empty()) continue;  // SplitCells gives at least one cell
        Row row;
        // Cells beyond the header are ignored, and a short line leaves its missing keys out of the
        // row. When two headers are equal, the later column wins.
        const std::size_t columns = std::min(keys.size(), cells.size());
        for (std::size_t j = 0; j < columns; ++j) {
            row.insert_or_assign(keys[j], ToValue(WithoutBackslashes(TrimQuotes(cells[j]))));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

cv::Result<std::vector<CSVReader::Row>> CSVReader::ReadAsset(const std::filesystem::path& file) {
    std::error_code ec;
    // Some platforms let a stream open a folder, so this is checked first. The error code overload
    // does not throw, and a missing file falls through to the open error below.
    if (std::filesystem::is_directory(file, ec))
        return cv::Error{"csv asset '" + file.string() + "' is a folder"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return cv::Error{"cannot open csv asset '" + file.string() + "'"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return cv::Error{"cannot read csv asset '" + file.string() + "'"};
    return Read(text.str());
}

CSVReader& CSVReader::OnAllDownloadsCompleted(std::function<void()> action) {
    _onAllDownloadsCompleted = std::move(action);
    return *this;
}

// Slashes at the end of the host are cut so that the path added after it does not start with a
// double slash.
std::string CSVReader::SheetUrl(std::string_view sheetId, std::string_view csvName) const {
    std::string_view host = m_spreadsheetHost;
    while (host.ends_with('/')) host.remove_suffix(1);
    // url_escape leaves dots alone, and a "." or ".." segment would be folded away by the client
    // ("/d/../gviz" becomes "/gviz"), so such an id goes out percent-encoded.
    const std::string id = sheetId == "." ? "%2E" : sheetId == ".." ? "%2E%2E" : cv::url_escape(sheetId);
    return std::string(host) + cv::url_path({"spreadsheets", "d"}) + "/" + id + cv::url_path({"gviz", "tq"}) +
           "?" + cv::QueryString().add("tqx", "out:csv").add("sheet", csvName).str();
}

CSVReader& CSVReader::DownloadCsv(std::string_view sheetId, std::string_view csvName) {
    // Counted before anything can finish, because the path without a web module calls OnDownloaded
    // at once.
    ++_waitingDownload;
    std::string name(csvName);
    cv::Http* const http = cv::Engine::exists() ? cv::Engine::current().module<cv::Http>() : nullptr;
    if (http == nullptr) {
        cv::log::error("[CSV] no web module to download sheet '{}': storing it empty", name);
        OnDownloaded(name, {});
        return *this;
    }
    http->send(
        cv::WebRequest::get(SheetUrl(sheetId, csvName)),
        [this, name](const cv::WebResponse& response) {
            // Only a warning: OnDownloaded must still run, or the counter would never reach zero
            // and the completion action would not run.
            if (!response.has_response()) {
                cv::log::warn("[CSV] sheet '{}' brought no response ({}: {})", name,
                              cv::web_error_name(response.error), response.error_text);
            }
            OnDownloaded(name, response.body);
        },
        _life.watch());
    return *this;
}

void CSVReader::OnDownloaded(const std::string& csvName, std::string text) {
    cv::log::info("Downloaded {}:{}", true, csvName);  // done, whatever came back
    _downloadedDict.insert_or_assign(csvName, std::move(text));
    // Holds the count before the decrement, so 1 means this was the last open download. With two
    // sheets the first arrival sees 2 and returns, and the second sees 1 and goes on to the
    // action. The counter is already 0 by then, so the action can start a new round.
    const int waiting = _waitingDownload--;
    if (waiting != 1) return;
    // A copy: the action may replace itself or start the next round of downloads.
    const std::function<void()> action = _onAllDownloadsCompleted;
    if (action) action();
    cv::log::info("Completed");
}

// Returns a copy of the text. A sheet that arrived empty is a success with an empty string; only a
// name that was never stored is an error.
cv::Result<std::string> CSVReader::GetCSV(std::string_view name) const {
    const auto it = _downloadedDict.find(name);
    if (it == _downloadedDict.end())
        return cv::Error{"no sheet named '" + std::string(name) + "' was downloaded"};
    return it->second;
}

// Shows the order of use: set the action, then chain the downloads. The counts leave out the
// header line, and a sheet that is not there counts as 0.
void CSVReader::Example(std::string_view sheetId) {
    OnAllDownloadsCompleted([this] {
        for (const std::string_view name : {"Income", "Stamina"}) {
            const cv::Result<std::string> text = GetCSV(name);
            cv::log::info("{}: {} rows", name, text ? Read(*text).size() : 0);
        }
    })
        .DownloadCsv(sheetId, "Income")
        .DownloadCsv(sheetId, "Stamina");
}
