#pragma once
// Where a change of the money balance came from; the member's name is the transaction's source in
// analytics.
#include <cstdint>
#include <string_view>

enum class SourceType : std::int32_t {
    match_end_dynamic_rewarded = 0,
    match_end_get_button = 1,
    test = 2,
    single_basket = 3,
    transfer_offer = 4,
    upgrade_cost = 5,
};

// "single_basket"; "" for a value outside the enumeration.
[[nodiscard]] constexpr std::string_view SourceTypeName(SourceType type) {
    switch (type) {
        case SourceType::match_end_dynamic_rewarded:
            return "match_end_dynamic_rewarded";
        case SourceType::match_end_get_button:
            return "match_end_get_button";
        case SourceType::test:
            return "test";
        case SourceType::single_basket:
            return "single_basket";
        case SourceType::transfer_offer:
            return "transfer_offer";
        case SourceType::upgrade_cost:
            return "upgrade_cost";
    }
    return {};
}
