#include "game/league/Opponent.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "game/league/OpponentTeamManager.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/store/store.h"

namespace {

// "Defeated_OpponentId_" and the id, in a buffer on the caller's stack: the league's defeat count
// reads every opponent's mark, and the upgrade tracks ask for it after every basket.
class DefeatedKeyText {
public:
    explicit DefeatedKeyText(int id) {
        const std::string_view prefix = OpponentTeamManager::DefeatedPrefKey;
        static_assert(OpponentTeamManager::DefeatedPrefKey.size() + 12 <= sizeof(text_), "room for any int");
        std::memcpy(text_, prefix.data(), prefix.size());
        const std::to_chars_result r = std::to_chars(text_ + prefix.size(), text_ + sizeof(text_), id);
        size_ = static_cast<std::size_t>(r.ptr - text_);
    }
    [[nodiscard]] std::string_view view() const { return {text_, size_}; }

private:
    char text_[40];
    std::size_t size_ = 0;
};

}  // namespace

bool Opponent::defeated() const {
    return cv::Store::current().get_int(DefeatedKeyText(id).view(), 0) != 0;
}

void Opponent::SetDefeated() const {
    cv::Store::current().set_int(DefeatedKeyText(id).view(), 1);
}

std::string Opponent::DefeatedKey() const {
    return std::string(DefeatedKeyText(id).view());
}

void Opponent::read(cv::json::Reader& r) {
    r.member("id", id);
    r.member("stats", stats);
}

void Opponent::write(cv::json::Writer& w) const {
    w.member("id", id);
    w.member("stats", stats);
}
