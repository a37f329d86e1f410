// A save file from arbitrary bytes, with or without a write-ahead log beside it: opening never
// fails, a file judged damaged is moved aside byte for byte, and a store that opened keeps a key
// written to it across a close and a reopen, without the game's own file being judged damaged.
//
// Input: one flags byte (bit 0: a -wal file follows), two bytes of the database part's length
// (little-endian; only with a log), the database bytes, then the log's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/temp_folder.h"
#include "platform/store/store.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = FuzzTempFolder("save");
    return folder;
}

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool with_log = (data[0] & 1) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view database = rest;
    std::string_view log;
    if (with_log) {
        if (rest.size() < 2) return 0;
        const std::size_t length = static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1])
                                                                             << 8;
        rest.remove_prefix(2);
        database = rest.substr(0, std::min(length, rest.size()));
        log = rest.substr(database.size());
    }

    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const fs::path file = folder / "prefs.sqlite3";
    Write(file, database);
    if (with_log) Write(folder / "prefs.sqlite3-wal", log);

    constexpr std::string_view KEY = "fuzz_written";
    {
        const std::unique_ptr<cv::Store> store = cv::Store::open(file);
        if (!store) std::abort();
        if (const auto& aside = store->damaged_copy()) {
            // The damaged file is kept as found, never lost or rewritten.
            if (!fs::exists(*aside) || Read(*aside) != database) std::abort();
        }
        if (!store->is_persistent()) return 0;
        // Every key the file holds is listed once, in byte order, and reads as listed when it
        // holds an integer (anything else reads as the caller's default, which entries gives as 0).
        const std::vector<cv::Store::Entry> entries = store->entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0 && !(entries[i - 1].key < entries[i].key)) std::abort();
            if (!store->has_key(entries[i].key)) std::abort();
            const int value = store->get_int(entries[i].key, 1);
            if (value != entries[i].value && !(value == 1 && entries[i].value == 0)) std::abort();
        }
        if (!store->set_int(KEY, 123456789))
            return 0;  // a file SQLite cannot write to (say, read-only pages)
        if (store->get_int(KEY, 0) != 123456789 || !store->has_key(KEY)) std::abort();
    }
    const std::unique_ptr<cv::Store> again = cv::Store::open(file);
    if (again->damaged_copy()) std::abort();  // the game's own write made the file look damaged
    if (again->is_persistent() && again->get_int(KEY, 0) != 123456789) std::abort();
    return 0;
}
