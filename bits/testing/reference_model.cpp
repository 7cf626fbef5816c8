// The literal, character-at-a-time model. Results are built back to front and
// reversed once, which keeps each pass linear without changing what it does.
#include "kelvara/bits/testing/reference_model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bits::reference {

namespace {

constexpr std::size_t kCut = 2048;          // characters kept by the plain power
constexpr std::size_t kNumberChars = 1024;  // texts this long do not fit a Number

int digit(char c) { return c - 48; }

void normalize(BitString& s) {
    std::size_t k = 0;
    while (s.size() - k > 1 && s[k] == '0') ++k;
    s.erase(0, k);
}

// Pads the shorter of the caller's two texts, judged on the lengths before.
void pad_shorter(BitString& a, BitString& b) {
    std::size_t la = a.size(), lb = b.size();
    if (la < lb)
        a.insert(0, lb - la, '0');
    else if (lb < la)
        b.insert(0, la - lb, '0');
}

// The long division's test: the partial remainder has no leading '0'.
bool at_least(const BitString& part, const BitString& dvr) {
    if (part.size() != dvr.size()) return part.size() > dvr.size();
    return part >= dvr;
}

bool is_zero_text(const BitString& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; });
}

BitString last_chars(const BitString& s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

// Steps 3 and 4 of the long division on normalized texts. Every subtraction
// appends '1' to q (when given) and raises *raised (when given).
BitString long_division(const BitString& bsv, const BitString& dvr, BitString* q, bool* raised) {
    std::size_t k = dvr.size();
    BitString part = bsv.substr(0, std::min(k, bsv.size()));
    while (k <= bsv.size()) {
        bool subtract = at_least(part, dvr);
        if (subtract) {
            part = SubBS(part, dvr);
            if (raised) *raised = true;
        }
        if (q) q->push_back(subtract ? '1' : '0');
        ++k;
        if (part == "0") part.clear();
        if (k <= bsv.size()) part.push_back(bsv[k - 1]);
    }
    return part;
}

// Whether a^b, computed exactly, reaches 2^2048: by repeated multiplication,
// stopping as soon as the product is longer than 2048 characters.
bool exact_power_overflows(const BitString& a, const BitString& b) {
    if (b.find('1') == BitString::npos) return false;  // a^0 = 1
    BitString av = a;
    normalize(av);
    if (av.empty() || av == "0" || av == "1") return false;
    BitString e = b;
    normalize(e);
    if (e.size() > 11) return true;  // a >= 2 and b >= 2048: a^b >= 2^b
    double times = BS2V(e);
    BitString p = "1";
    for (double k = 0; k < times; ++k) {
        p = MultBS(p, av);
        if (p.size() > kCut) return true;
    }
    return false;
}

}  // namespace

BitString Add_BS(BitString& a, BitString& b) {
    pad_shorter(a, b);
    BitString out;
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int sum = digit(a[i]) + digit(b[i]) + carry;
        carry = sum >= 2;
        if (carry) sum -= 2;
        out.push_back(char(48 + sum));
    }
    if (carry) out.push_back('1');
    std::reverse(out.begin(), out.end());
    return out;
}

BitString SubBS(const BitString& av, const BitString& bv) {
    BitString x = av, y = bv;
    pad_shorter(x, y);
    BitString out;
    int borrow = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        int d = digit(x[i]), s = digit(y[i]) + borrow;
        int dig;
        if (s > d) {
            dig = d + 2 - s;
            borrow = 1;
        } else {
            dig = d - s;
            borrow = 0;
        }
        out.push_back(char(48 + dig));
    }
    if (borrow) return "0";
    std::reverse(out.begin(), out.end());
    normalize(out);
    return out;
}

BitString DivBS(BitString& bsv, BitString& dvr, Number& r) {
    r = 0;
    BitString q = "0";
    normalize(bsv);
    normalize(dvr);
    if (is_zero_text(dvr)) return q;  // a zero divisor gives 0 remainder 0
    BitString part = long_division(bsv, dvr, &q, nullptr);
    r = BS2V(part);
    normalize(q);
    return q;
}

BitString ModBS(BitString& bsv, BitString& m, bool& raised) {
    normalize(bsv);
    normalize(m);
    BitString part = long_division(bsv, m, nullptr, &raised);
    return part.empty() ? "0" : part;
}

BitString V2BS(Number a) {
    if (!std::isfinite(a) || a < 1) return "0";
    a = std::floor(a);
    BitString out;
    while (a > 0) {
        out.push_back(std::fmod(a, 2) == 1 ? '1' : '0');
        a = std::floor(a / 2);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

Number BS2V(const BitString& a) {
    if (a.size() >= kNumberChars) return std::numeric_limits<Number>::infinity();
    Number total = 0, place = 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        total += digit(a[i]) * place;
        place *= 2;
    }
    return total;
}

BitString MultBS(const BitString& a, const BitString& b) {
    BitString sum = "0", shifted = a;
    for (std::size_t i = b.size(); i-- > 0;) {
        if (b[i] == '1') sum = Add_BS(sum, shifted);
        shifted.push_back('0');
    }
    normalize(sum);
    return sum;
}

BitString PwrMBS(const BitString& a, const BitString& b, BitString& m, bool modOn, bool& raised) {
    if (!modOn && exact_power_overflows(a, b)) raised = true;
    BitString result = "1", base = a;
    for (std::size_t i = b.size(); i-- > 0;) {
        if (modOn)
            base = ModBS(base, m, raised);
        else
            base = last_chars(base, kCut);
        if (b[i] == '1') {
            BitString t = MultBS(result, base);
            result = modOn ? ModBS(t, m, raised) : last_chars(t, kCut);
        }
        // The square made in the last pass is never used; skipping it keeps
        // the zero-modulus cases affordable.
        if (i > 0) base = MultBS(base, base);
    }
    return result;
}

namespace {

template <class Rule>
BitString combine(BitString& a, BitString& b, Rule rule) {
    pad_shorter(a, b);
    BitString out;
    for (std::size_t i = 0; i < a.size(); ++i) out.push_back(rule(a[i] == '1', b[i] == '1') ? '1' : '0');
    return out;
}

}  // namespace

BitString And_BS(BitString& a, BitString& b) {
    return combine(a, b, [](bool x, bool y) { return x && y; });
}

BitString Or_BS(BitString& a, BitString& b) {
    return combine(a, b, [](bool x, bool y) { return x || y; });
}

BitString Xor_BS(BitString& a, BitString& b) {
    return combine(a, b, [](bool x, bool y) { return x != y; });
}

BitString NOT_BS(const BitString& a) {
    BitString out;
    for (char c : a) out.push_back(c == '0' ? '1' : '0');
    return out;
}

}  // namespace bits::reference
