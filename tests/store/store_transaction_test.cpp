// Writes grouped by a Store::Transaction: seen by another reader only together, at the end of the
// outermost transaction; a flush asked for inside waits for that commit; an unopened store still
// takes the writes one by one.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_fixture.h"

namespace {

using cv::Store;
using store_test::RawDb;
using store_test::TempFolder;

class StoreTransaction : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = Store::open(path_);
        ASSERT_TRUE(store_->is_persistent());
        ASSERT_TRUE(store_->set_int("Money", 100));
        ASSERT_TRUE(store_->flush());
    }
    // What another connection (another process, or the next launch) reads.
    std::string Outside(const char* key) {
        RawDb raw(path_);
        return raw.text(std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
    }

    TempFolder folder_;
    std::filesystem::path path_ = folder_ / "prefs.sqlite3";
    std::unique_ptr<Store> store_;
};

TEST_F(StoreTransaction, WritesReachOtherReadersTogetherAtTheOutermostEnd) {
    {
        Store::Transaction outer(*store_);
        ASSERT_TRUE(store_->set_int("selected_team", 3));
        {
            Store::Transaction inner(*store_);
            ASSERT_TRUE(store_->set_int("Money", 1250));
        }
        EXPECT_TRUE(store_->in_transaction());
        // The store itself reads its own writes at once.
        EXPECT_EQ(store_->get_int("selected_team", 0), 3);
        EXPECT_EQ(store_->get_int("Money", 0), 1250);
        EXPECT_EQ(Outside("selected_team"), "");
        EXPECT_EQ(Outside("Money"), "100");
    }
    EXPECT_FALSE(store_->in_transaction());
    EXPECT_EQ(Outside("selected_team"), "3");
    EXPECT_EQ(Outside("Money"), "1250");
}

TEST_F(StoreTransaction, AnEarlyCommitEndsItAndTheHandleEndsNothingMore) {
    Store::Transaction together(*store_);
    ASSERT_TRUE(store_->set_int("offer_counter", 10));
    EXPECT_TRUE(together.commit());
    EXPECT_FALSE(store_->in_transaction());
    EXPECT_EQ(Outside("offer_counter"), "10");
    // A second commit and the destructor must not end a transaction opened after this one.
    Store::Transaction later(*store_);
    EXPECT_TRUE(together.commit());
    ASSERT_TRUE(store_->set_int("offer_counter", 11));
    EXPECT_EQ(Outside("offer_counter"), "10");
    EXPECT_TRUE(later.commit());
    EXPECT_EQ(Outside("offer_counter"), "11");
}

TEST_F(StoreTransaction, AFlushInsideWaitsForTheCommitAndThenCheckpoints) {
    // The database file alone, without its log: what survives once the log is lost.
    const auto fileAlone = [this](const char* key) {
        const std::filesystem::path copy = folder_ / "copy.sqlite3";
        std::filesystem::copy_file(path_, copy, std::filesystem::copy_options::overwrite_existing);
        RawDb raw(copy);
        return raw.text(std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
    };
    {
        Store::Transaction together(*store_);
        ASSERT_TRUE(store_->set_int("selected_team", 5));
        EXPECT_TRUE(store_->flush());
        EXPECT_EQ(Outside("selected_team"), "");
        EXPECT_EQ(fileAlone("selected_team"), "");
    }
    EXPECT_EQ(fileAlone("selected_team"), "5");
}

TEST(StoreTransactionInMemory, WritesAreReadBackInsideAndAfter) {
    auto store = Store::open_in_memory();
    {
        Store::Transaction together(*store);
        ASSERT_TRUE(store->set_int("a", 1));
        ASSERT_TRUE(store->set_int("b", 2));
        EXPECT_EQ(store->get_int("a", 0), 1);
    }
    EXPECT_EQ(store->get_int("a", 0), 1);
    EXPECT_EQ(store->get_int("b", 0), 2);
    EXPECT_TRUE(store->flush());
}

}  // namespace
