#pragma once
// The upgrade configuration: the built-in level list of each track, and the choice between a
// track's remote list (STAMINA_UPGRADE, INCOME_UPGRADE, ACCURACY_UPGRADE: UpgradeJson text) and
// the built-in one. Each getter reads the remote text afresh:
//   blank                      "Default Stamina Used", the built-in list;
//   readable, at least a level "Remote Stamina Used", the remote list;
//   anything else              an error line naming the key and the fault, then
//                              "Default Stamina Used" and the built-in list.
// ("Income" and "Accuracy" for the other two.) A remote list is also refused when it holds no
// level or a negative price, and a stamina list when a yield is not a finite number above 0
// (stamina divides by its first yield).
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/Product.h"

class UpgradeConfigSo {
public:
    static constexpr const char* INCOME_CSV = "Income";
    static constexpr const char* STAMINA_CSV = "Stamina";
    static constexpr const char* ACCURACY_CSV = "Accuracy";

    // The built-in lists (authored content).
    std::vector<Product<int>> Income;
    std::vector<Product<float>> Stamina;
    std::vector<Product<int>> Accuracy;

    [[nodiscard]] std::vector<Product<float>> GetStamina() const;
    [[nodiscard]] std::vector<Product<int>> GetIncome() const;
    [[nodiscard]] std::vector<Product<int>> GetAccuracy() const;

    // "Income", the income list as UpgradeJson text, then the same for stamina and accuracy, to
    // the log: the text the remote keys take.
    void ToJsonAll() const;

    // One product per spreadsheet row: "price" (integer) and "yield" (T; a float cell is
    // converted). Rows without a readable price or yield are skipped with an error line.
    template <typename T>
    [[nodiscard]] static std::vector<Product<T>> GetProductList(std::string_view csvData);
};

// UpgradeJson text (one line, compact) of a list.
template <typename T>
[[nodiscard]] std::string UpgradeJsonText(const std::vector<Product<T>>& products);
