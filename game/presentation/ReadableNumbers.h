#pragma once
// Short readable numbers for counters and prices: 123456 reads 123K, 1234567 reads 1.23M.
//
// Large values are truncated, not rounded, to the digits shown (123999 is 123K, never 124K): half
// a unit of the last shown digit is taken off before the format rounds. The decimal separator is
// ".", and no group separators appear in the short forms.
#include <string>

class ReadableNumbers {
public:
    // n itself up to 99999 ("99999", "12.5"); above that the K, M and B forms.
    [[nodiscard]] static std::string FormatNumber(double n);

    // A number's ordinary culture-independent text: the shortest digits that read back to the same
    // value, in exponent form ("1E+15", "1E-05") from 1e15 up and below 1e-4; "NaN", "Infinity",
    // "-Infinity".
    [[nodiscard]] static std::string PlainText(double n);
    [[nodiscard]] static std::string PlainText(float n);

    // `value` divided by 1000^thousands and written with at most `decimals` decimals, trailing zeros
    // and a bare decimal point dropped, and no leading zero (the "#,.#" family of patterns). The
    // value is first taken to 15 significant digits and then rounded half away from zero.
    [[nodiscard]] static std::string FormatScaled(double value, int thousands, int decimals);
};
