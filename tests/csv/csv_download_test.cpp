// Sheet downloads against a loopback spreadsheet service: what the request carries (escaped id and
// name), when the completion runs, and what failed downloads leave behind.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/services/CSVReader.h"
#include "loopback_server.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http.h"

namespace {

using namespace std::chrono_literals;
using net_test::LoopbackServer;
using net_test::Received;

constexpr double FRAME = 1.0 / 60.0;
const std::string INCOME_CSV = "level,income\n1,10\n2,12.5\n";
const std::string STAMINA_CSV = "level,stamina\n1,100\n";

// Percent-decoding of one URL component, to see what the server gets out of each piece.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound asks for two more characters after the percent sign, so a cut-off escape such
        // as "%2" at the end is copied as it stands. For "x%20y" the test holds at i = 1 (3 < 5),
        // "20" becomes a blank, and i skips to 3 so the digits are not copied too. A plus sign is
        // not turned into a blank, since only percent escapes are undone.
        if (text[i] == '%' && i + 2 < text.size()) {
            // One escape gives one byte, so "%C3%A9" comes back as the two bytes of a single UTF-8
            // character.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The pieces are views into the text, which must outlive them. Empty pieces are kept: n separators
// give n + 1 pieces, so "/a" yields "" and "a", and an empty text yields one empty piece.
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Runs a real reader and engine against a local server, with the test thread driving the engine
// frame by frame. Members are destroyed in reverse order of declaration, so the reader goes before
// the engine and the engine before the server; keep that order when adding members.
class CSVDownloadTest : public ::testing::Test {
protected:
    CSVDownloadTest() {
        // The sheet name picks the answer; "Slow" answers after a while, "Missing" with a 404.
        server_.get("/spreadsheets/.*", [this](const httplib::Request& req, httplib::Response& res) {
            // A request without a sheet falls through to the income answer, as does any name not
            // tested for below.
            const std::string sheet = req.has_param("sheet") ? req.get_param_value("sheet") : "";
            if (sheet == "Slow") {
                server_.wait_unless_stopping(300ms);
                res.set_content("slow\n1\n", "text/csv");
            } else if (sheet == "Missing") {
                res.status = 404;
                res.set_content("no such sheet", "text/plain");
            } else if (sheet == "Stamina") {
                res.set_content(STAMINA_CSV, "text/csv");
            } else {
                res.set_content(INCOME_CSV, "text/csv");
            }
        });
    }

    // The server has to be started before its address is handed to the reader, and the engine has
    // its web module before the reader exists. This is done here and not in the constructor
    // because ASSERT_TRUE returns from the function, which a constructor does not allow.
    void SetUp() override {
        ASSERT_TRUE(server_.start());
        engine_ = std::make_unique<cv::Engine>();
        engine_->add_module<cv::Http>(cv::HttpConfig{.loopback_only = true});
        engine_->frame(FRAME);
        reader_ = std::make_unique<CSVReader>();
        reader_->m_spreadsheetHost = server_.url("");
    }

    // The limit is real time, since the server answers in real time whatever the frame length
    // says. The condition is tested before the deadline and before any frame, so one that already
    // holds costs no frame, and one met by the last frame still counts.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_->frame(FRAME);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // The condition never holds, so this always runs to its limit, and the false result carries no
    // meaning here.
    void FramesFor(std::chrono::milliseconds duration) {
        FramesUntil([] { return false; }, duration);
    }

    // Folds the error into the text, so a comparison with "" passes only if an empty text was
    // really stored, not if the name is absent.
    std::string Text(std::string_view name) const {
        const auto text = reader_->GetCSV(name);
        return text ? *text : "<not downloaded: " + text.error() + ">";
    }

    LoopbackServer server_;
    std::unique_ptr<cv::Engine> engine_;
    std::unique_ptr<CSVReader> reader_;
    int completions_ = 0;
};

TEST_F(CSVDownloadTest, SheetIdAndNameStayInsideTheirOwnPathSegmentAndQueryValue) {
    // Each pair carries characters that would change the address if sent raw: separators, a
    // fragment mark, dot segments, nothing at all, and bytes beyond ASCII. "x y%2Fz" already looks
    // escaped, so its percent sign must be escaped as well, or decoding would give "x y/z".
    const struct {
        std::string id;
        std::string name;
    } cases[] = {
        {"1AbC-d_9", "Income"},
        {"a/b?c#d&e", "Gold Plus"},
        {"x y%2Fz", "a&sheet=Stamina#frag"},
        {"..", "../.."},
        {".", "?"},
        {"", ""},
        {"caf\xC3\xA9", "n\xC3\xBA mero=1+1"},
    };
    for (const auto& c : cases) {
        // The server keeps counting across the cases, so each one is measured against the count
        // before it.
        const std::size_t before = server_.received_count();
        bool done = false;
        reader_->OnAllDownloadsCompleted([&] { done = true; }).DownloadCsv(c.id, c.name);
        ASSERT_TRUE(FramesUntil([&] { return done; })) << c.id;
        const std::vector<Received> received = server_.received();
        ASSERT_EQ(received.size(), before + 1) << c.id;
        const Received& r = received.back();

        // The target as sent: the path's segments and the query's pairs, each decoded alone.
        const std::string_view target = r.target;
        const std::size_t question = target.find('?');
        ASSERT_NE(question, std::string_view::npos) << target;
        EXPECT_EQ(target.find('#'), std::string_view::npos) << target;
        std::vector<std::string> segments;
        // Splitting comes before decoding: an id "a/b" sent as "a%2Fb" is still one segment here,
        // while a raw slash would show up as an extra one. The leading slash accounts for the
        // empty first segment.
        for (const std::string_view s : SplitOn(target.substr(0, question), '/'))
            segments.push_back(Decode(s));
        EXPECT_EQ(segments, (std::vector<std::string>{"", "spreadsheets", "d", c.id, "gviz", "tq"}))
            << target;
        std::vector<std::string> query;
        for (const std::string_view pair : SplitOn(target.substr(question + 1), '&')) {
            const std::vector<std::string_view> kv = SplitOn(pair, '=');
            // A raw equals sign in a value, as in the last name, would make three pieces. The
            // assertion also guards the kv[1] below.
            ASSERT_EQ(kv.size(), 2u) << target;
            query.push_back(Decode(kv[0]) + "=" + Decode(kv[1]));
        }
        EXPECT_EQ(query, (std::vector<std::string>{"tqx=out:csv", "sheet=" + c.name})) << target;

        // And as the server read it.
        EXPECT_EQ(r.method, "GET");
        // Sent raw, the name "a&sheet=Stamina#frag" would add a second sheet parameter, which the
        // count exposes.
        EXPECT_EQ(r.params.count("sheet"), 1u) << target;
        EXPECT_EQ(r.params.count("tqx"), 1u) << target;
        if (r.params.count("sheet") == 1) {
            EXPECT_EQ(r.params.find("sheet")->second, c.name);
        }
        EXPECT_EQ(Text(c.name), INCOME_CSV) << "stored under the sheet name as given";
    }
}

TEST_F(CSVDownloadTest, BackToBackDownloadsCompleteOnceAfterTheLastOne) {
    std::vector<std::string> seen_at_completion;
    reader_
        ->OnAllDownloadsCompleted([&] {
            // Reading both texts inside the action records what was stored at that moment; a text
            // stored later would show as "<not downloaded".
            ++completions_;
            seen_at_completion = {Text("Slow"), Text("Income")};
        })
        .DownloadCsv("sheet", "Slow")
        .DownloadCsv("sheet", "Income");
    EXPECT_EQ(reader_->WaitingDownloads(), 2);
    EXPECT_EQ(completions_, 0) << "nothing completes inside DownloadCsv";

    // Slow was requested first but waits 300 ms, so Income arrives while it is still pending.
    ASSERT_TRUE(FramesUntil([&] { return reader_->GetCSV("Income").ok(); }));
    EXPECT_EQ(completions_, 0) << "the slow sheet is still pending";
    EXPECT_EQ(reader_->WaitingDownloads(), 1);

    ASSERT_TRUE(FramesUntil([&] { return completions_ > 0; }));
    // Further frames give a wrongly repeated completion the chance to show up.
    FramesFor(50ms);
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(reader_->WaitingDownloads(), 0);
    EXPECT_EQ(seen_at_completion, (std::vector<std::string>{"slow\n1\n", INCOME_CSV}))
        << "both texts are stored before the action runs";
    EXPECT_EQ(
        CSVReader::Read(Text("Income")),
        (std::vector<CSVReader::Row>{{{"level", 1}, {"income", 10}}, {{"level", 2}, {"income", 12.5f}}}));

    // A later download starts the cycle again.
    reader_->DownloadCsv("sheet", "Stamina");
    // No new action was set, so reaching 2 shows that the first one is kept after it has run.
    ASSERT_TRUE(FramesUntil([&] { return completions_ == 2; }));
    EXPECT_EQ(Text("Stamina"), STAMINA_CSV);
}

TEST_F(CSVDownloadTest, LogsEachDownloadAndTheCompletion) {
    cv::log::Capture capture;
    reader_->DownloadCsv("sheet", "Income").DownloadCsv("sheet", "Stamina");
    ASSERT_TRUE(FramesUntil([&] { return reader_->WaitingDownloads() == 0; }));
    EXPECT_TRUE(capture.contains("Downloaded true:Income", cv::log::Level::Info));
    EXPECT_TRUE(capture.contains("Downloaded true:Stamina", cv::log::Level::Info));
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
    std::size_t completed = 0;
    // Lines are compared whole and counted, because a mere search would not notice a second
    // completion.
    for (const cv::log::Line& line : capture.lines()) completed += line.text == "Completed" ? 1 : 0;
    EXPECT_EQ(completed, 1u) << "no action set, and still one completion line";
}

TEST_F(CSVDownloadTest, FailedDownloadsStillCompleteAndStoreWhatCameBack) {
    reader_->OnAllDownloadsCompleted([&] { ++completions_; }).DownloadCsv("sheet", "Missing");
    ASSERT_TRUE(FramesUntil([&] { return completions_ == 1; }));
    EXPECT_EQ(Text("Missing"), "no such sheet") << "the status is not checked";

    // Nothing listening: no response at all.
    cv::log::Capture capture;
    reader_->m_spreadsheetHost = "http://127.0.0.1:" + std::to_string(net_test::closed_loopback_port());
    reader_->DownloadCsv("sheet", "Income");
    ASSERT_TRUE(FramesUntil([&] { return completions_ == 2; }));
    // An empty text, not an error: a download without a response still stores an entry under its
    // name.
    EXPECT_EQ(Text("Income"), "");
    EXPECT_TRUE(capture.contains("[CSV] sheet 'Income' brought no response", cv::log::Level::Warning));

    // A host that is no URL fails the same way.
    reader_->m_spreadsheetHost = "not a host";
    reader_->DownloadCsv("sheet", "Stamina");
    ASSERT_TRUE(FramesUntil([&] { return completions_ == 3; }));
    EXPECT_EQ(Text("Stamina"), "");
    EXPECT_EQ(reader_->WaitingDownloads(), 0);
}

TEST_F(CSVDownloadTest, ADownloadReplacesTheEarlierTextOfItsName) {
    reader_->OnAllDownloadsCompleted([&] { ++completions_; }).DownloadCsv("sheet", "Missing");
    ASSERT_TRUE(FramesUntil([&] { return completions_ == 1; }));
    ASSERT_EQ(Text("Missing"), "no such sheet");
    reader_->m_spreadsheetHost = "http://127.0.0.1:" + std::to_string(net_test::closed_loopback_port());
    reader_->DownloadCsv("sheet", "Missing");
    ASSERT_TRUE(FramesUntil([&] { return completions_ == 2; }));
    // The earlier body is gone, so a failed download overwrites a text that had arrived before.
    EXPECT_EQ(Text("Missing"), "");
}

TEST_F(CSVDownloadTest, ANameNeverDownloadedIsAnError) {
    const auto text = reader_->GetCSV("Income");
    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.error().find("'Income'"), std::string::npos) << text.error();
}

TEST_F(CSVDownloadTest, AReaderDestroyedFirstDropsItsDownloads) {
    reader_->OnAllDownloadsCompleted([&] { ++completions_; }).DownloadCsv("sheet", "Slow");
    // Waiting for the server to see the request makes sure the reader is destroyed with a download
    // under way, not before it was sent.
    ASSERT_TRUE(server_.wait_for_requests(1, 5000ms));
    reader_.reset();
    // Longer than the 300 ms the slow sheet takes, so its answer has time to arrive with no reader
    // left.
    FramesFor(500ms);
    EXPECT_EQ(completions_, 0);
    EXPECT_EQ(engine_->module<cv::Http>()->pending_count(), 0u);
}

// The reader is destroyed from within its own completion, so nothing may use it once the action
// has returned. The wait tests the counter and not WaitingDownloads(), because reader_ is null by
// then.
TEST_F(CSVDownloadTest, TheActionMayDestroyTheReader) {
    reader_
        ->OnAllDownloadsCompleted([&] {
            ++completions_;
            reader_.reset();
        })
        .DownloadCsv("sheet", "Income");
    ASSERT_TRUE(FramesUntil([&] { return completions_ == 1; }));
    EXPECT_EQ(reader_, nullptr);
}

TEST_F(CSVDownloadTest, ExampleDownloadsTwoSheetsAndReadsThem) {
    cv::log::Capture capture;
    reader_->Example("example-sheet");
    ASSERT_TRUE(FramesUntil([&] { return reader_->WaitingDownloads() == 0; }));
    // The count leaves out the header line: the income sheet has three lines and two rows.
    EXPECT_TRUE(capture.contains("Income: 2 rows", cv::log::Level::Info));
    EXPECT_TRUE(capture.contains("Stamina: 1 rows", cv::log::Level::Info));
}

// No engine is created here, so no frame could ever deliver a result. The completion has to run
// inside DownloadCsv itself, and an empty text is stored as for any download without a response.
TEST(CSVDownloadWithoutWeb, CompletesAtOnceWithAnErrorLine) {
    cv::log::Capture capture;
    CSVReader reader;
    int completions = 0;
    reader.OnAllDownloadsCompleted([&] { ++completions; }).DownloadCsv("sheet", "Income");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(reader.WaitingDownloads(), 0);
    EXPECT_TRUE(capture.contains("no web module", cv::log::Level::Error));
    const auto text = reader.GetCSV("Income");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, "");
}

}  // namespace
