// The desktop haptics engine client over a loopback server: the exact bodies, the request guard,
// and the refusal of every address that is not this machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../net/loopback_server.h"
#include "feedback_fixture.h"
#include "game/services/TapticBrask.h"

namespace feedback_test {
namespace {

// Checks the haptics client against a local HTTP server that keeps what it receives. SetUp starts
// the server, writes its address into a properties file and points TapticBrask at that file; tests
// then register or send events and run frames while requests arrive. What was sent is judged by
// the server's list, what was refused by the captured log, the guard flag and the count of pending
// requests. Registration bodies are compared as exact text, so spacing in these constants matters.
constexpr const char* kBindLight =
    R"({"game": "BRASK","event": "LIGHT","min_value": 0,"max_value": 100,"icon_id": 1,"handlers": [{"device-type": "mouse","zone": "one","mode": "vibrate","pattern": [{"type":"ti_predefined_softbump_30"}]}]})";
// Here and in the heavy body a space follows the colon after the inner type key, while the light
// body has none. Evening them out would break the exact comparison.
constexpr const char* kBindMedium =
    R"({"game": "BRASK","event": "MEDIUM","min_value": 0,"max_value": 100,"icon_id": 1,"handlers": [{"device-type": "mouse","zone": "one","mode": "vibrate","pattern": [{"type": "ti_predefined_mediumclick1_100"}]}]})";
constexpr const char* kBindHeavy =
    R"({"game": "BRASK","event": "HEAVY","min_value": 0,"max_value": 100,"icon_id": 1,"handlers": [{"device-type": "mouse","zone": "one","mode": "vibrate","pattern": [{"type": "ti_predefined_strongclick_100"}]}]})";

// Joins the name in without escaping, so it suits plain names only; the test with quotes in the
// name parses the body instead. EventBody("LIGHT", 1) ends in "value":1}}.
std::string EventBody(const char* event, int value) {
    return std::string(R"({"game": "BRASK","event": ")") + event + R"(","data": {"value":)" +
           std::to_string(value) + "}}";
}

class DesktopHapticsTest : public FeedbackTest {
protected:
    void SetUp() override {
        const auto ok = [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{}", "application/json");
        };
        server_.post("/bind_game_event", ok);
        server_.post("/game_event", ok);
        ASSERT_TRUE(server_.start());
        // The port is read from the running server, so the file can only be written after start().
        WriteProps("127.0.0.1:" + std::to_string(server_.port()));
    }

    void WriteProps(const std::string& address) {
        write_bytes(props_, R"({"address": ")" + address + R"(", "encrypted_address": "x"})");
        TapticBrask::SetConfigPath(props_);
    }

    // Runs frames until the server has `count` requests (at most two seconds), then a little more
    // so that anything extra would show too.
    void AwaitRequests(std::size_t count) {
        // Each pass runs a frame and then waits up to 3 ms, so the waits add up to 600 * 3 ms =
        // 1.8 s at most. Running out of time is not reported here; the caller's own comparison has
        // to notice it.
        for (int i = 0; i < 600 && server_.received_count() < count; ++i) {
            Frame();
            server_.wait_for_requests(count, std::chrono::milliseconds(3));
        }
        Frames(10);
        // Asks for one request more than expected, so in a passing test this normally waits out
        // its 50 ms.
        server_.wait_for_requests(count + 1, std::chrono::milliseconds(50));
    }

    std::vector<std::string> Bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& r : server_.received()) {
            if (r.path == path) out.push_back(r.body);
        }
        return out;
    }

    net_test::LoopbackServer server_;
    // data_ belongs to the base class and is therefore built before this initialiser uses it.
    fs::path props_ = data_ / "coreProps.json";
};

TEST_F(DesktopHapticsTest, TheAddressComesFromThePropertiesFile) {
    const auto address = TapticBrask::ReadConfigAddress();
    ASSERT_TRUE(address) << address.error();
    EXPECT_EQ(*address, "127.0.0.1:" + std::to_string(server_.port()));
    // A successful read also has to leave the address in the client, where Address() returns it.
    EXPECT_EQ(TapticBrask::Address(), *address);
}

TEST_F(DesktopHapticsTest, RegistrationSendsTheThreeBodiesExactly) {
    TapticBrask::RegisterEvents();
    AwaitRequests(3);
    // The three go out side by side, so they may arrive in any order.
    std::vector<std::string> bodies = Bodies("/bind_game_event");
    std::vector<std::string> expected{kBindLight, kBindMedium, kBindHeavy};
    std::sort(bodies.begin(), bodies.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bodies, expected);
    for (const auto& r : server_.received()) {
        EXPECT_EQ(r.method, "POST");
        const auto type = r.headers.find("Content-Type");
        ASSERT_NE(type, r.headers.end());
        EXPECT_EQ(type->second, "application/json");
    }
}

TEST_F(DesktopHapticsTest, EventsWithinTheGuardAreDroppedButStillCounted) {
    TapticBrask::SendEvent("light");
    TapticBrask::SendEvent("light");  // within 0.02 s: dropped
    EXPECT_EQ(TapticBrask::InternalCounter(), 2);
    EXPECT_TRUE(TapticBrask::IsProtectingMouse());
    AwaitRequests(1);
    EXPECT_EQ(Bodies("/game_event"), (std::vector<std::string>{EventBody("LIGHT", 1)}));

    // AwaitRequests has run at least ten frames, about 0.17 s, so the 0.02 s guard is over and
    // this event goes out.
    TapticBrask::SendEvent("Heavy");
    AwaitRequests(2);
    // The value sent is the running counter: the first event took 1, the dropped one used up 2, so
    // this one carries 3. Names are sent in capitals however they were given.
    EXPECT_EQ(Bodies("/game_event"),
              (std::vector<std::string>{EventBody("LIGHT", 1), EventBody("HEAVY", 3)}));
}

TEST_F(DesktopHapticsTest, RegistrationIsNeverHeldBackByAWaitingEvent) {
    TapticBrask::SendEvent("medium");
    ASSERT_TRUE(TapticBrask::IsProtectingMouse());
    TapticBrask::RegisterEvents();
    // One event plus three registrations. The guard is up when registration starts, and all three
    // must still get through.
    AwaitRequests(4);
    EXPECT_EQ(Bodies("/bind_game_event").size(), 3u);
    EXPECT_EQ(Bodies("/game_event"), (std::vector<std::string>{EventBody("MEDIUM", 1)}));
}

TEST_F(DesktopHapticsTest, AnEventNameCannotBreakOutOfItsString) {
    // Joined in raw, this name would close the string early and add a second game key to the body.
    TapticBrask::SendEvent(R"(x","game": "OTHER)");
    AwaitRequests(1);
    const std::vector<std::string> bodies = Bodies("/game_event");
    ASSERT_EQ(bodies.size(), 1u);
    const auto parsed = nlohmann::json::parse(bodies[0]);
    EXPECT_EQ(parsed["game"], "BRASK");
    // The whole name comes back as one string value, capitals included, with its quotes intact.
    EXPECT_EQ(parsed["event"], R"(X","GAME": "OTHER)");
}

TEST_F(DesktopHapticsTest, OnlyALoopbackAddressIsEverSentTo) {
    struct Case {
        std::string address;
        bool accepted;
    };
    const std::string port = std::to_string(server_.port());
    // Accepted rows are localhost, addresses in the 127 block and the bracketed IPv6 loopback.
    // Refused ones include names that only begin like a loopback address, a user part before
    // another host, a trailing path, and shortened, hexadecimal or single-number spellings of
    // loopback.
    const Case cases[] = {
        {"127.0.0.1:" + port, true},
        {"localhost:" + port, true},
        {"127.8.9.10:" + port, true},
        {"[::1]:" + port, true},
        {"10.0.0.7:" + port, false},
        {"192.168.1.2:" + port, false},
        {"example.com:" + port, false},
        {"127.0.0.1.example.com:" + port, false},
        {"localhost.example.com:" + port, false},
        {"127.0.0.1@example.com:" + port, false},
        {"127.0.0.1:" + port + "/../x", false},
        {"0x7f.0.0.1:" + port, false},
        {"127.1:" + port, false},
        {"2130706433:" + port, false},
        {"[::ffff:127.0.0.1]:" + port, false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Starts each row afresh, so an address accepted in an earlier row cannot influence this
        // one.
        TapticBrask::ResetDesktopClient();
        WriteProps(c.address);
        cv::log::Capture capture;
        const auto read = TapticBrask::ReadConfigAddress();
        EXPECT_EQ(static_cast<bool>(read), c.accepted) << c.address;
        if (!c.accepted) {
            EXPECT_TRUE(capture.contains("not a loopback", cv::log::Level::Error)) << c.address;
            EXPECT_TRUE(TapticBrask::Address().empty()) << c.address;
            // Sending reads the file again, refuses again, and nothing leaves.
            TapticBrask::SendEvent("light");
            TapticBrask::RegisterEvents();
            EXPECT_FALSE(TapticBrask::IsProtectingMouse()) << c.address;
            Frames(3);
            // Requests to other hosts would never show up at the test server, so the client's own
            // queue is checked as well.
            EXPECT_EQ(engine().module<cv::Http>()->pending_count(), 0u) << c.address;
        }
    }
    // Accepted rows only read the address and send nothing, so the total stays at zero.
    EXPECT_EQ(server_.received_count(), 0u);
}

TEST_F(DesktopHapticsTest, AMissingOrBrokenPropertiesFileFailsTheRead) {
    TapticBrask::SetConfigPath(data_ / "nowhere" / "coreProps.json");
    EXPECT_FALSE(TapticBrask::ReadConfigAddress());
    write_bytes(props_, "{not json");
    TapticBrask::SetConfigPath(props_);
    EXPECT_FALSE(TapticBrask::ReadConfigAddress());
    // Valid JSON, but the address is a number and not a string. The path is not set again, so the
    // read has to look at the file's new content.
    write_bytes(props_, R"({"address": 8080})");
    EXPECT_FALSE(TapticBrask::ReadConfigAddress());

    cv::log::Capture capture;
    // The file still holds the numeric address, so the event has nowhere to go and is dropped with
    // an error.
    TapticBrask::SendEvent("light");
    EXPECT_TRUE(capture.contains("dropped", cv::log::Level::Error));
    Frames(3);
    EXPECT_EQ(server_.received_count(), 0u);
}

TEST_F(DesktopHapticsTest, WithoutAWebModuleTheRequestIsDroppedWithAnError) {
    // A fresh engine with tweens but no Http.
    engine_.reset();
    engine_ = std::make_unique<cv::Engine>();
    engine_->add_module<cv::TweenManager>();
    cv::log::Capture capture;
    TapticBrask::SendEvent("light");
    Frames(3);
    EXPECT_TRUE(capture.contains("no Http module", cv::log::Level::Error));
    // The properties file is valid here, so the lack of Http alone causes the drop, and a dropped
    // event must not raise the guard.
    EXPECT_FALSE(TapticBrask::IsProtectingMouse());
    EXPECT_EQ(server_.received_count(), 0u);
}

}  // namespace
}  // namespace feedback_test
