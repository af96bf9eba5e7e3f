#include "cli/amountrounding.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace brenvix::cli {
namespace {

// The significant digits of an amount text (FormatAmount).
constexpr long kShownSignificantDigits = 15;

} // namespace

std::string RoundAmountText(std::string_view text, int decimals, std::string_view separator)
{
    assert(decimals >= 0);
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;

    // The significant digits, and how many of them stand before the point
    // (negative or beyond their count for scientific texts).
    std::string digits;
    long pointAt = 0;
    bool afterPoint = false;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
            if (!afterPoint)
                ++pointAt;
            ++i;
        } else if (!separator.empty() && text.substr(i).starts_with(separator)) {
            afterPoint = true;
            i += separator.size();
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == 'E') {
        long exponent = 0;
        const std::string_view rest = text.substr(i + 1);
        std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
        if (exponent >= 15)
            return std::string(text);
        pointAt += exponent;
    }

    // Fixed notation: integer digits and exactly `decimals` fraction digits.
    std::string whole;
    std::string fraction;
    for (long k = pointAt; k < 0; ++k)
        fraction += '0';
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (static_cast<long>(k) < pointAt)
            whole += digits[k];
        else
            fraction += digits[k];
    }
    for (long k = static_cast<long>(digits.size()); k < pointAt; ++k)
        whole += '0';
    if (whole.empty())
        whole.push_back('0');

    // The text stands for its value to 15 significant digits (trailing
    // zeros dropped): decimals beyond those would be made up.
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant != std::string::npos) {
        const long exponent = pointAt - static_cast<long>(firstSignificant);
        decimals = static_cast<int>(std::min<long>(decimals, kShownSignificantDigits - exponent));
    }
    const auto kept = static_cast<std::size_t>(decimals);
    const bool roundUp = fraction.size() > kept && fraction[kept] >= '5';
    fraction.resize(kept, '0');
    if (roundUp) {
        std::string all = whole + fraction;
        std::size_t k = all.size();
        while (k > 0 && all[k - 1] == '9')
            all[--k] = '0';
        if (k == 0)
            all.insert(all.begin(), '1');
        else
            ++all[k - 1];
        whole = all.substr(0, all.size() - kept);
        fraction = all.substr(all.size() - kept);
    }

    std::string result;
    if (negative &&
        (whole.find_first_not_of('0') != std::string::npos || fraction.find_first_not_of('0') != std::string::npos))
        result += '-';
    result += whole;
    if (kept > 0)
        result.append(separator).append(fraction);
    return result;
}

} // namespace brenvix::cli
