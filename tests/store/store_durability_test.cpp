// A value is safe once set_int returns: a child process writes, tells us, and is killed with
// SIGKILL before it can close anything; the file must then hold what it reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_fixture.h"

namespace {

using cv::Store;
using store_test::TempFolder;
using store_test::with_suffix;
namespace fs = std::filesystem;

constexpr std::int32_t WRITE_FAILED = -1;

// A forked child running `body` with the write end of a pipe; killed with SIGKILL when the test
// says so or, at the latest, when this object goes away.
class Child {
public:
    template <typename Body>
    explicit Child(Body&& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(fds[0]);
            body(fds[1]);
            for (;;) pause();  // holds the store open until killed
        }
        close(fds[1]);
        read_fd_ = fds[0];
    }
    ~Child() {
        kill_and_wait();
        if (read_fd_ >= 0) close(read_fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0 && read_fd_ >= 0; }

    // The next report, or nothing when the child is gone.
    std::optional<std::int32_t> next_report() {
        std::int32_t value = 0;
        auto* bytes = reinterpret_cast<char*>(&value);
        std::size_t got = 0;
        while (got < sizeof value) {
            const ssize_t n = read(read_fd_, bytes + got, sizeof value - got);
            if (n <= 0) return std::nullopt;
            got += static_cast<std::size_t>(n);
        }
        return value;
    }

    // True when the child died of our SIGKILL (and not of anything else first).
    bool kill_and_wait() {
        if (pid_ <= 0) return false;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int read_fd_ = -1;
};

void report(int fd, std::int32_t value) {
    [[maybe_unused]] const ssize_t n = write(fd, &value, sizeof value);
}

struct KillCase {
    const char* name;
    int keys;  // write j goes to key "k<j % keys>" with the value j
    int writes;
    int flush_every;  // 0: never flush, everything stays in the write-ahead log
};
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreDurability : public ::testing::TestWithParam<KillCase> {};

TEST_P(StoreDurability, ReportedWritesSurviveSigkill) {
    const KillCase& c = GetParam();
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";

    Child child([&](int fd) {
        auto store = Store::open(path);
        for (int j = 0; j < c.writes; ++j) {
            bool ok = store->set_int("k" + std::to_string(j % c.keys), j);
            if (c.flush_every > 0 && (j + 1) % c.flush_every == 0) ok = ok && store->flush();
            report(fd, ok ? j : WRITE_FAILED);
        }
    });
    ASSERT_TRUE(child.started());
    for (int j = 0; j < c.writes; ++j) ASSERT_EQ(child.next_report(), std::optional<std::int32_t>(j));
    ASSERT_TRUE(child.kill_and_wait());
    if (c.flush_every == 0) {
        // Nothing was checkpointed: the values must come back from the log alone.
        ASSERT_GT(fs::file_size(with_suffix(path, "-wal")), 0U);
    }

    cv::log::Capture capture;
    auto store = Store::open(path);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0U);
    EXPECT_EQ(store->damaged_copy(), std::nullopt);
    const std::vector<Store::Entry> entries = store->entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(std::min(c.keys, c.writes)));
    for (int k = 0; k < c.keys && k < c.writes; ++k) {
        const int last = k + ((c.writes - 1 - k) / c.keys) * c.keys;  // the last j with j % keys == k
        EXPECT_EQ(store->get_int("k" + std::to_string(k), -1), last) << "key k" << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreDurability,
                         ::testing::Values(KillCase{"OneKeyManyTimes", 1, 200, 0},
                                           KillCase{"ManyKeysOnce", 30, 30, 0},
                                           KillCase{"ManyKeysManyTimes", 7, 250, 0},
                                           KillCase{"FlushedAndNot", 5, 120, 40},
                                           KillCase{"FlushedLast", 3, 60, 20}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StoreDurabilityUnderWay, KilledMidStreamKeepsAtLeastTheLastReportedValue) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";

    // The child does not wait for us: it may be well ahead of the last report we read.
    Child child([&](int fd) {
        auto store = Store::open(path);
        for (std::int32_t j = 1;; ++j) report(fd, store->set_int("Money", j) ? j : WRITE_FAILED);
    });
    ASSERT_TRUE(child.started());
    std::int32_t last = 0;
    while (last < 300) {
        const std::optional<std::int32_t> next = child.next_report();
        ASSERT_TRUE(next.has_value());
        ASSERT_EQ(*next, last + 1);
        last = *next;
    }
    ASSERT_TRUE(child.kill_and_wait());

    cv::log::Capture capture;
    auto store = Store::open(path);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0U);
    EXPECT_GE(store->get_int("Money", 0), last);
    EXPECT_TRUE(store->set_int("Money", 1));  // the file is writable again after the crash
}

}  // namespace
