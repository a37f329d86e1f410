/*
 * Supplies each track's levels, from remote JSON when that passes ListFault and from the built-in
 * members otherwise, and converts lists from CSV and to JSON. The three getters share ChooseList
 * and differ in key, log word and yield type. They return lists by value, so a caller's changes
 * never reach the built-in ones. GetProductList is a separate path that reads sheet text and does
 * not touch the members.
 */
#include "game/progression/UpgradeConfigSo.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "game/services/CSVReader.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "platform/core/log.h"
#include "platform/json/record.h"

namespace {

// Why a readable list still cannot serve as a track; empty when it can.
template <typename T>
std::string ListFault(const std::vector<Product<T>>& products) {
    // Checks stop at the first fault, so the log names one even when several levels are bad. A
    // price of 0 passes. A negative price in the third level reads "member 'data[2].price' is
    // negative".
    if (products.empty()) return "member 'data' holds no level";
    for (std::size_t i = 0; i < products.size(); ++i) {
        const std::string where = "member 'data[" + std::to_string(i) + "]";
        if (products[i].price < 0) return where + ".price' is negative";
        // Integer yields are not checked at all; the test is compiled for the float list alone.
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(products[i].yield) || products[i].yield <= 0)
                return where + ".yield' must be a number above 0";
        }
    }
    return {};
}

// The remote list of `key` when it holds a usable one, else the built-in list; `word` names the
// track in the log ("Stamina").
template <typename T>
std::vector<Product<T>> ChooseList(RemoteKey key, std::string_view word,
                                   const std::vector<Product<T>>& builtIn) {
    const std::string text = RemoteConfigUtility::GetInstance().GetRemoteWithKey(key, "", true);
    if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
        cv::log::info("Default {} Used", word);
        return builtIn;
    }
    // Parse errors and ListFault results share one string, so both kinds of bad list take the same
    // fallback below. One bad level refuses the whole remote list; good levels are not mixed with
    // built-in ones.
    auto parsed = cv::json::parse_record<UpgradeJson<T>>(text);
    std::string fault = parsed ? ListFault(parsed->data) : parsed.error();
    if (!fault.empty()) {
        cv::log::error("bad remote JSON for {}: {}; using the built-in {} list", RemoteKeyName(key), fault,
                       word);
        cv::log::info("Default {} Used", word);
        return builtIn;
    }
    cv::log::info("Remote {} Used", word);
    return std::move(parsed->data);
}

// Converts a numeric cell to the yield type and leaves out untouched when it returns false, as it
// does for a text cell.
template <typename T>
bool CellAs(const CSVReader::Value& cell, T& out) {
    if (const auto* i = std::get_if<std::int32_t>(&cell)) {
        out = static_cast<T>(*i);
        return true;
    }
    if (const auto* f = std::get_if<float>(&cell)) {
        if constexpr (std::is_integral_v<T>) {
            // 2.5 becomes 2 and 3.5 becomes 4. The range test is done in double because a float
            // cannot hold INT32_MAX exactly and would let 2147483648 through.
            const double rounded = std::nearbyint(static_cast<double>(*f));  // half to even
            if (rounded < INT32_MIN || rounded > INT32_MAX) return false;
            out = static_cast<T>(rounded);
        } else {
            out = static_cast<T>(*f);
        }
        return true;
    }
    return false;
}

}  // namespace

std::vector<Product<float>> UpgradeConfigSo::GetStamina() const {
    return ChooseList(RemoteKey::STAMINA_UPGRADE, "Stamina", Stamina);
}

std::vector<Product<int>> UpgradeConfigSo::GetIncome() const {
    return ChooseList(RemoteKey::INCOME_UPGRADE, "Income", Income);
}

std::vector<Product<int>> UpgradeConfigSo::GetAccuracy() const {
    return ChooseList(RemoteKey::ACCURACY_UPGRADE, "Accuracy", Accuracy);
}

void UpgradeConfigSo::ToJsonAll() const {
    // Logs the built-in members directly, whatever the remote keys hold at the moment.
    cv::log::info("Income");
    cv::log::info("{}", UpgradeJsonText(Income));
    cv::log::info("Stamina");
    cv::log::info("{}", UpgradeJsonText(Stamina));
    cv::log::info("Accuracy");
    cv::log::info("{}", UpgradeJsonText(Accuracy));
}

template <typename T>
std::vector<Product<T>> UpgradeConfigSo::GetProductList(std::string_view csvData) {
    std::vector<Product<T>> products;
    const std::vector<CSVReader::Row> rows = CSVReader::Read(csvData);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CSVReader::Row& row = rows[i];
        const auto price = row.find("price");
        const auto yield = row.find("yield");
        Product<T> product;
        // The price is stricter than the yield: a cell such as 12.5 is not rounded, and its row is
        // left out.
        const bool priceRead = price != row.end() && std::holds_alternative<std::int32_t>(price->second);
        if (priceRead) product.price = std::get<std::int32_t>(price->second);
        if (!priceRead || yield == row.end() || !CellAs(yield->second, product.yield)) {
            // Rows are numbered from 1 here. Leaving one out moves the later levels down an index,
            // so the result can be shorter than the sheet.
            cv::log::error("upgrade sheet row {} has no readable price and yield; it is left out", i + 1);
            continue;
        }
        products.push_back(product);
    }
    return products;
}

// The template bodies live in this source file, so a further yield type needs its own
// instantiation here to link.
template std::vector<Product<int>> UpgradeConfigSo::GetProductList<int>(std::string_view);
template std::vector<Product<float>> UpgradeConfigSo::GetProductList<float>(std::string_view);

template <typename T>
std::string UpgradeJsonText(const std::vector<Product<T>>& products) {
    return cv::json::write_record(UpgradeJson<T>{products});
}

template std::string UpgradeJsonText<int>(const std::vector<Product<int>>&);
template std::string UpgradeJsonText<float>(const std::vector<Product<float>>&);
