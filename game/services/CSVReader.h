#pragma once
// CSVReader: spreadsheet text into rows of typed values, and downloads of named sheets from the
// spreadsheet service's CSV export.
//
// Parsing (Read) follows the designers' sheets as the service exports them:
//  - lines end in CRLF, LFCR, LF or CR (tried in that order); text of one line at most gives
//    no rows;
//  - a comma splits cells unless it sits inside quotation marks (an even number of '"' follows
//    it on its line); the quotation marks stay on the cell and are cut from both ends later;
//  - a line whose first cell is empty is skipped, even if later cells hold values;
//  - a row has the columns present in both the header and the line; a repeated header keeps the
//    later column;
//  - a value loses its leading and trailing '"' and then every backslash; it is a 32-bit integer
//    if it reads as one, else a float if it reads as a finite one, else the text. Numbers are
//    read the same on every device ("1.5", "-2", "+3", "1e3", surrounding blanks allowed; never
//    "1,5" nor "1,000"); "nan", "inf" and a number beyond the float's range stay text.
// The regular expressions below say what the splitters do; parsing runs hand-written splitters.
//
// Downloading: every DownloadCsv counts one pending download; its completion (success or not)
// stores whatever text came back under the sheet name and, when it was the last pending one,
// runs the completion action. The sheet id and name are escaped into their own path segment and
// query value, so no sheet text can change where the request goes. Completions arrive on the main
// thread through the engine's web module; a reader destroyed first drops its pending downloads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/result.h"

class CSVReader {
public:
    // A cell's value: integer, float or text, in that order of preference.
    using Value = std::variant<std::int32_t, float, std::string>;
    // Column header to value.
    using Row = std::map<std::string, Value, std::less<>>;

    // A comma not inside a quoted field (what SplitCells does).
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    // One line end, longest first (what SplitLines does).
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    static constexpr std::string_view TRIM_CHARS = "\"";

    static constexpr std::string_view DEFAULT_SPREADSHEET_HOST = "https://docs.google.com";

    CSVReader() = default;
    // Pending downloads hold this reader's address.
    CSVReader(const CSVReader&) = delete;
    CSVReader& operator=(const CSVReader&) = delete;

    [[nodiscard]] static std::vector<Row> Read(std::string_view data);
    // Read of a text asset's contents; an unreadable file is an error naming it.
    [[nodiscard]] static cv::Result<std::vector<Row>> ReadAsset(const std::filesystem::path& file);

    CSVReader& OnAllDownloadsCompleted(std::function<void()> action);
    CSVReader& DownloadCsv(std::string_view sheetId, std::string_view csvName);
    // The stored text of a downloaded sheet (empty for a download that brought nothing back); an
    // error for a name never downloaded.
    [[nodiscard]] cv::Result<std::string> GetCSV(std::string_view name) const;

    // Downloads the "Income" and "Stamina" sheets of a spreadsheet and logs their row counts; a
    // demonstration, not used by the game.
    void Example(std::string_view sheetId);

    // Downloads started and not yet completed.
    [[nodiscard]] int WaitingDownloads() const { return _waitingDownload; }

    // The lines of `data` (without their ends). Views into `data`; `lines` is cleared first.
    static void SplitLines(std::string_view data, std::vector<std::string_view>& lines);
    // The cells of one line, quotation marks kept. Always at least one cell; views into `line`.
    static void SplitCells(std::string_view line, std::vector<std::string_view>& cells);
    // A cell's value after its quotation marks and backslashes are removed.
    [[nodiscard]] static Value ParseValue(std::string_view valueText);

    // Scheme and host (and port) of the spreadsheet service; tests point it at a local server.
    std::string m_spreadsheetHost = std::string(DEFAULT_SPREADSHEET_HOST);

private:
    // The request URL of one sheet: host, then escaped id and name.
    [[nodiscard]] std::string SheetUrl(std::string_view sheetId, std::string_view csvName) const;
    void OnDownloaded(const std::string& csvName, std::string text);

    int _waitingDownload = 0;
    std::map<std::string, std::string, std::less<>> _downloadedDict;
    std::function<void()> _onAllDownloadsCompleted;
    // Ends with the reader, so that the web module drops completions that would reach it.
    cv::LifeToken _life;
};
