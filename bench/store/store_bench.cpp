// One committed write and one read of the save store, on a real file in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

// A store in a folder of its own, removed afterwards.
class BenchStore {
public:
    explicit BenchStore(const std::string& name)
        : folder_(fs::temp_directory_path() /
                  ("courtvale-bench-store-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(folder_);
        store_ = cv::Store::open(folder_ / "prefs.sqlite3");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    cv::Store& store() { return *store_; }

private:
    fs::path folder_;
    std::unique_ptr<cv::Store> store_;
};

void BM_StoreSetInt(benchmark::State& state) {
    BenchStore bench("set");
    int value = 0;
    for (auto _ : state) {
        const bool ok = bench.store().set_int("Money", ++value);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreGetInt(benchmark::State& state) {
    BenchStore bench("get");
    for (int i = 0; i < 30; ++i) (void)bench.store().set_int("key_" + std::to_string(i), i);
    (void)bench.store().set_int("Money", 1234);
    for (auto _ : state) {
        const int value = bench.store().get_int("Money", 0);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_StoreGetInt);

}  // namespace
