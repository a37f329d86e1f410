/*
 * Turns floating-point values into text in two ways. PlainText takes the shortest round-trip
 * digits from std::to_chars and lets Layout place the point or exponent. FormatScaled works on
 * decimal digits instead: FifteenDigits extracts them, the exponent is shifted for the thousands,
 * RoundTo cuts them, and the point is put in last. FormatNumber chooses between the two by size
 * and adds the suffix.
 */
#include "game/presentation/ReadableNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int SIGNIFICANT_DIGITS = 15;

// The value's decimal digits (no leading zeros) and the exponent e with value = 0.DIGITS * 10^e,
// rounded half up at the 16th significant digit.
struct Digits {
    // Empty means zero. 1234.5 is held as "12345" with exponent 4.
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

Digits FifteenDigits(double value) {
    Digits d;
    d.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0.0) return d;
    // glibc prints the exact binary value, so the rounding below sees the true digits.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.40e", value);
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    std::string all;
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') all.push_back(c);
    }
    // printf puts one digit before the point while Digits puts none there, hence the extra 1: 1500
    // prints as 1.5e+03 and becomes "15" with exponent 4.
    d.exponent = std::atoi(buffer + e + 1) + 1;
    if (all.size() > SIGNIFICANT_DIGITS) {
        const bool up = all[SIGNIFICANT_DIGITS] >= '5';
        all.resize(SIGNIFICANT_DIGITS);
        if (up) {
            int i = SIGNIFICANT_DIGITS - 1;
            while (i >= 0 && all[static_cast<std::size_t>(i)] == '9')
                all[static_cast<std::size_t>(i--)] = '0';
            // The carry ran through all fifteen nines. They are zeros now, so a 1 goes in front,
            // one zero is dropped to keep the length, and the exponent grows by one.
            if (i < 0) {
                all.insert(all.begin(), '1');
                all.pop_back();
                ++d.exponent;
            } else {
                ++all[static_cast<std::size_t>(i)];
            }
        }
    }
    while (!all.empty() && all.back() == '0') all.pop_back();
    d.digits = all;
    return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero on the next digit.
void RoundTo(Digits& d, int decimals) {
    // The number of digits to keep, counted from the first one. 12.345 has exponent 2, so with one
    // decimal three digits stay and the '4' after them decides the rounding.
    const int keep = d.exponent + decimals;
    // The first digit lies beyond the rounding digit, so the value rounds to zero. At exactly 0
    // the first digit still decides: 0.6 without decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

std::string NonFinite(double n) {
    if (std::isnan(n)) return "NaN";
    return n < 0 ? "-Infinity" : "Infinity";
}

// Shortest round-trip digits of `chars` ("1.2345e+05") laid out as the ordinary text form.
std::string Layout(std::string_view chars) {
    std::string out;
    if (!chars.empty() && chars.front() == '-') {
        out.push_back('-');
        chars.remove_prefix(1);
    }
    const std::size_t e = chars.find('e');
    std::string digits;
    for (char c : chars.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    // std::from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(chars.data() + e + 1 + (chars[e + 1] == '+' ? 1 : 0), chars.data() + chars.size(),
                    exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The sign is already written, so negative zero reads "-0".
    if (digits == "0") return out + "0";
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    // From here on the point is placed by hand: 1e-04 becomes "0.0001", 1.2345e+05 is padded to
    // "123450" and 1.25e+01 is split into "12.5".
    if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string ReadableNumbers::PlainText(double n) {
    if (!std::isfinite(n)) return NonFinite(n);
    char buffer[64];
    // Layout looks for an 'e', so the scientific form is forced and non-finite values are turned
    // away beforehand.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::scientific);
    return Layout(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

// Kept apart from the double overload because widening first would expose float error: 0.1f would
// read 0.10000000149011612.
std::string ReadableNumbers::PlainText(float n) {
    if (!std::isfinite(n)) return NonFinite(n);
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::scientific);
    return Layout(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

std::string ReadableNumbers::FormatScaled(double value, int thousands, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    Digits d = FifteenDigits(value);
    // Dividing by 1000 only moves the exponent, so no binary division error gets into the digits.
    if (!d.digits.empty()) d.exponent -= 3 * thousands;
    RoundTo(d, decimals);
    std::string out;
    if (d.digits.empty()) return out;  // "#" shows nothing for zero
    if (d.negative) out.push_back('-');
    if (d.exponent > 0) {
        const auto whole = static_cast<std::size_t>(d.exponent);
        if (d.digits.size() <= whole) return out + d.digits + std::string(whole - d.digits.size(), '0');
        return out + d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    // An exponent of 0 or less means no whole part: 0.05 is "5" with exponent -1 and reads ".05".
    return out + "." + std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
}

std::string ReadableNumbers::FormatNumber(double n) {
    // Negative numbers of any size also take this path and are not shortened.
    if (!std::isfinite(n) || n <= 99999) return PlainText(n);
    struct Band {
        double below;  // upper end of the band, exclusive
        // Half a unit of the last shown digit. In the 500 band 123999 becomes 123.499 and reads
        // 123K, while 123000 becomes 122.5 and needs the half-up rounding to come back to 123K.
        double subtract;
        int thousands;
        int decimals;
        const char* suffix;
    };
    static constexpr Band bands[] = {
        {100000.0, 50.0, 1, 1, "K"},         {1000000.0, 500.0, 1, 0, "K"},
        {10000000.0, 5000.0, 2, 2, "M"},     {100000000.0, 50000.0, 2, 1, "M"},
        {1000000000.0, 500000.0, 2, 0, "M"},
    };
    for (const Band& b : bands) {
        if (n < b.below) return FormatScaled(n - b.subtract, b.thousands, b.decimals) + b.suffix;
    }
    // The last band has no upper end. Exactly 1e9 becomes 0.995, which carries up to "1B".
    return FormatScaled(n - 5000000.0, 3, 2) + "B";
}
