// Spreadsheet text into rows: line and cell splitting (checked against the regular expressions
// they stand for), trimming, value types and the rows kept or skipped.
//
// g++ 12 with the sanitizers warns inside libstdc++'s <regex> (a known false "may be used
// uninitialized" in std::function); the pragma must come before any header brings std::function.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "game/services/CSVReader.h"

namespace {

using Row = CSVReader::Row;
using Value = CSVReader::Value;

// Naming the type keeps "int 12" and "text '12'" apart in a failure message. Text is the last
// alternative left, so std::get does not throw.
std::string Describe(const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return "float " + std::to_string(*f);
    return "text '" + std::get<std::string>(value) + "'";
}

std::string Describe(const std::vector<Row>& rows) {
    std::string out;
    for (const Row& row : rows) {
        out += "{";
        for (const auto& [key, value] : row) out += " " + key + ": " + Describe(value) + ";";
        out += " }\n";
    }
    return out;
}

// The label only serves the failure message; the rows are compared by type as well as by value, so
// an expected 12 does not match 12.0f.
struct ReadCase {
    const char* what;
    std::string data;
    std::vector<Row> rows;
};

TEST(CSVReaderRead, RowsOfEachKindOfSheet) {
    // Some cases need tracing. In "a\n\r\n1" the pair "\n\r" is taken first and the "\n" left over
    // makes an empty line, which is skipped. A first cell of two quotation marks is kept because
    // emptiness is judged before the marks are trimmed, so its value is "". In the unmatched case
    // one mark follows the first comma, an odd count, so only the second comma splits.
    const ReadCase cases[] = {
        {"a quoted cell keeps its comma",
         "name,price\n\"Gold, Plus\",12",
         {{{"name", "Gold, Plus"}, {"price", 12}}}},
        {"float, integer and text", "a,b,c\n1.5,12,abc", {{{"a", 1.5f}, {"b", 12}, {"c", "abc"}}}},
        {"an empty line between data lines is skipped",
         "a,b\n1,2\n\n3,4",
         {{{"a", 1}, {"b", 2}}, {{"a", 3}, {"b", 4}}}},
        {"a line with an empty first cell is skipped", "a,b\n,5\n1,2", {{{"a", 1}, {"b", 2}}}},
        {"fewer cells than headers: only the leading columns", "a,b,c\n1,2", {{{"a", 1}, {"b", 2}}}},
        {"cells beyond the headers are ignored", "a,b\n1,2,3,4", {{{"a", 1}, {"b", 2}}}},
        {"headers only", "a,b", {}},
        {"headers and a line end", "a,b\n", {}},
        {"nothing", "", {}},
        {"a trailing line end adds no row", "a\n1\n", {{{"a", 1}}}},
        {"every kind of line end", "a\r\n1\n\r2\n3\r4", {{{"a", 1}}, {{"a", 2}}, {{"a", 3}}, {{"a", 4}}}},
        {"CR CR is two line ends", "a\r\r1", {{{"a", 1}}}},
        {"LF CR LF is one pair and one single", "a\n\r\n1", {{{"a", 1}}}},
        {"a repeated header keeps the later column", "a,a\n1,2", {{{"a", 2}}}},
        {"quoted headers lose their quotation marks",
         "\"name\",\"\"price\"\"\nx,1",
         {{{"name", "x"}, {"price", 1}}}},
        {"a quoted number is a number", "a\n\"12\"", {{{"a", 12}}}},
        {"every leading and trailing quotation mark goes, inner ones stay",
         "a\n\"say \"\"hi\"\"\"",
         {{{"a", "say \"\"hi"}}}},
        {"backslashes are removed", "path,n\n\"C:\\dir\\file\",1\\2", {{{"path", "C:dirfile"}, {"n", 12}}}},
        {"a first cell of two quotation marks is not empty", "a,b\n\"\",1", {{{"a", ""}, {"b", 1}}}},
        {"text keeps its blanks", "a,b\n x , 7 ", {{{"a", " x "}, {"b", 7}}}},
        {"an unmatched quotation mark holds the commas before it, not those after",
         "a,b,c\nx,\"y,z",
         {{{"a", "x,\"y"}, {"b", "z"}}}},
        {"an empty header names a column too", "a,,c\n1,2,3", {{{"a", 1}, {"", 2}, {"c", 3}}}},
    };
    for (const ReadCase& c : cases) {
        const std::vector<Row> rows = CSVReader::Read(c.data);
        EXPECT_EQ(rows, c.rows) << c.what << "\ngot:\n"
                                << Describe(rows) << "expected:\n"
                                << Describe(c.rows);
    }
}

struct ValueCase {
    const char* text;
    Value value;
};

TEST(CSVReaderRead, ValuesAreIntegersThenFloatsThenText) {
    // Blanks around a number are dropped, yet a text of blanks only comes back whole. 2147483648
    // is one past the largest 32-bit integer and becomes a float, which holds this power of two
    // exactly; 1e39 exceeds the largest float, about 3.4e38, and stays text.
    const ValueCase cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+3", 3},
        {"-0", 0},
        {" 42\t", 42},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", 2147483648.0f},  // past the integer's range, still a float
        {"1.5", 1.5f},
        {"-0.25", -0.25f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"+2.5E-1", 0.25f},
        {" 1.5 ", 1.5f},
        {"1,5", "1,5"},  // never a decimal comma
        {"1,000", "1,000"},
        {"abc", "abc"},
        {"12abc", "12abc"},
        {"1 2", "1 2"},
        {"- 1", "- 1"},
        {"+-1", "+-1"},
        {"++1", "++1"},
        {"+", "+"},
        {"0x10", "0x10"},
        {"1e", "1e"},
        {"1e39", "1e39"},  // beyond a float
        {"nan", "nan"},
        {"inf", "inf"},
        {"-Infinity", "-Infinity"},
        {"", ""},
        {"  ", "  "},
        {"Gold, Plus", "Gold, Plus"},
    };
    for (const ValueCase& c : cases) {
        // Equality of variants compares the alternative first, so a number returned as text fails
        // even if it would print alike.
        const Value value = CSVReader::ParseValue(c.text);
        EXPECT_EQ(value, c.value) << "'" << c.text << "' gave " << Describe(value) << ", expected "
                                  << Describe(c.value);
    }
}

// Splitting as .NET's Regex.Split does it: the text between matches, including empty pieces at
// either end.
std::vector<std::string> RegexSplit(const std::string& text, const std::regex& re) {
    std::vector<std::string> pieces;
    auto from = text.cbegin();
    // Each piece runs from the end of the previous match to the start of this one. Element [0] is
    // the whole match, so groups inside the expression add no pieces.
    for (auto it = std::sregex_iterator(text.cbegin(), text.cend(), re); it != std::sregex_iterator(); ++it) {
        pieces.emplace_back(from, (*it)[0].first);
        from = (*it)[0].second;
    }
    // Added even when empty, so n matches give n + 1 pieces and a text without a match comes back
    // whole.
    pieces.emplace_back(from, text.cend());
    return pieces;
}

std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    // The braces reach the iterator-range constructor, which builds an owned string from each view
    // and so makes the result comparable with RegexSplit's.
    return {views.begin(), views.end()};
}

// Every text of up to `length` characters from `alphabet`.
std::vector<std::string> AllTexts(std::string_view alphabet, std::size_t length) {
    std::vector<std::string> texts{""};
    std::size_t from = 0;
    for (std::size_t n = 1; n <= length; ++n) {
        // The end is fixed before the list grows, so each round extends only the texts of length n
        // - 1, found in [from, to). For "ab" and length 2 that gives "", a, b, aa, ab, ba, bb.
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i) {
            for (const char c : alphabet) texts.push_back(texts[i] + c);
        }
        from = to;
    }
    return texts;
}

// Checks the hand-written splitter against the expression on all 21845 texts of up to seven
// characters (1 + 4 + 16 + ... + 16384). The alphabet holds the comma and the quotation mark, plus
// a letter and a blank as ordinary characters. One more character of length makes the set about
// four times as large.
TEST(CSVReaderSplit, CellsSplitWhereTheCommaExpressionMatches) {
    const std::regex split{std::string(CSVReader::SPLIT_RE)};
    std::vector<std::string_view> cells;
    for (const std::string& line : AllTexts("a,\" ", 7)) {
        // The same vector is passed for every line, so SplitCells must replace its contents and
        // not append to them. The views point into the line, which lives until the end of this
        // pass.
        CSVReader::SplitCells(line, cells);
        // An assertion, so the first differing line ends the test instead of thousands being
        // reported.
        ASSERT_EQ(Strings(cells), RegexSplit(line, split)) << "line [" << line << "]";
    }
}

TEST(CSVReaderSplit, LinesSplitWhereTheLineEndExpressionMatches) {
    const std::regex split{std::string(CSVReader::LINE_SPLIT_RE)};
    std::vector<std::string_view> lines;
    // Three characters and up to eight places give 9841 texts, which cover pairs of line ends in
    // both orders and runs where it matters which characters pair up.
    for (const std::string& text : AllTexts("a\r\n", 8)) {
        CSVReader::SplitLines(text, lines);
        std::string shown;
        // Spells out the line ends, which would otherwise break up the failure message and be
        // impossible to tell apart.
        for (const char c : text) shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
        ASSERT_EQ(Strings(lines), RegexSplit(text, split)) << "text [" << shown << "]";
    }
}

TEST(CSVReaderSplit, QuotedCommasAndEmptyCells) {
    // In the fifth line the first comma has five marks after it and the second has one, both odd,
    // so neither splits; the comma before d has none after it and does.
    const struct {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        {"", {""}},
        {",", {"", ""}},
        {"a,,b,", {"a", "", "b", ""}},
        {"\"a,b\",c", {"\"a,b\"", "c"}},
        {"\"a,\"\"b\"\",c\",d", {"\"a,\"\"b\"\",c\"", "d"}},
        {"x,\"y,z", {"x,\"y", "z"}},  // an odd count of marks follows only the first comma
    };
    std::vector<std::string_view> cells;
    for (const auto& c : cases) {
        CSVReader::SplitCells(c.line, cells);
        EXPECT_EQ(Strings(cells), c.cells) << "line [" << c.line << "]";
    }
}

TEST(CSVReaderRead, TextAssetFromAFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cv_csv_test_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prices.csv";
    {
        // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
        // The enclosing block closes the stream, so the content is on disk before ReadAsset opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out << "level,price\r\n1,100\r\n2,250.5\r\n";
    }
    const auto rows = CSVReader::ReadAsset(file);
    ASSERT_TRUE(rows.ok()) << rows.error();
    // The file ends with a line end, which must not add a third row.
    EXPECT_EQ(*rows, (std::vector<Row>{{{"level", 1}, {"price", 100}}, {{"level", 2}, {"price", 250.5f}}}));

    const auto missing = CSVReader::ReadAsset(folder / "absent.csv");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent.csv"), std::string::npos) << missing.error();
    // A path that exists but is a folder has to give an error of its own. The folder's generated
    // name does not contain the word looked for below.
    const auto a_folder = CSVReader::ReadAsset(folder);
    ASSERT_FALSE(a_folder.ok());
    EXPECT_NE(a_folder.error().find("folder"), std::string::npos) << a_folder.error();
    std::filesystem::remove_all(folder);
}

}  // namespace
