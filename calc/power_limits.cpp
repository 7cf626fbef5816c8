/*
 * Estimates the cost of a power from the digit counts of X and the left operand, and words the
 * Yes/No question that shows this estimate in plain decimal notation.
 */
#include "kelvara/calc/power_limits.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

#include "decimal_text.hpp"

namespace calc {

double PowerCostEstimate(std::size_t lx, std::size_t lo) {
    // Converting before multiplying keeps large lengths from wrapping in size_t. For lx = 100 and
    // lo = 200 the result is 4000.
    const double x = static_cast<double>(lx);
    return (x * static_cast<double>(lo) + 2 * x * x) / 10;
}

// Moves the point by hand: 1234.5 gives digits "12345" and point 4, so " 1234.5"; 4000 gives "4"
// and three zeros; 0.05 has point -1, so "0.05".
Text EstimateText(double e) {
    char scientific[40];  // d.dddddddddddddde+XX
    const auto end = std::to_chars(scientific, scientific + sizeof scientific, e, std::chars_format::scientific, 14);
    const std::string s(scientific, end.ptr);
    const std::size_t ePos = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, ePos - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The decimal point stands after `point` digits.
    const long point = std::strtol(s.c_str() + ePos + 1, nullptr, 10) + 1;
    const long count = static_cast<long>(digits.size());
    std::string out;
    if (point <= 0) {
        out = "0." + std::string(-point, '0') + digits;
    } else if (point >= count) {
        out = digits + std::string(point - count, '0');
    } else {
        out = digits.substr(0, point) + "." + digits.substr(point);
    }
    return u" " + Widened(out);
}

Text PowerWarningPrompt(double e) {
    return u"This computation is very compute intense !\r\n"
           u"This may tie up your processor for several minutes. (~" +
           EstimateText(e) + u" GHz*Secs.)\r\nDo you want to continue ?";
}

}  // namespace calc
