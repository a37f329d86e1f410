#pragma once
// Reading looks from object and state names ("Fire", "ShootBasket"): a word anywhere in a name,
// in any case.
#include <cctype>
#include <string_view>

namespace cv::render {

// Whether `text` holds `lower_word` (given in lower case), ignoring the case of `text`.
inline bool contains_word(std::string_view text, std::string_view lower_word) {
    for (std::size_t i = 0; i + lower_word.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < lower_word.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(text[i + k])) == lower_word[k];
        }
        if (same) return true;
    }
    return false;
}

}  // namespace cv::render
