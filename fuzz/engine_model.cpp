/*
 * Plays the calculator in GMP integers, so each user step has an expected outcome to compare with.
 * Commands other than recall and clearing X, and a change of base, first read the four number
 * fields into registers; a field that does not read ends the step with a message. The result then
 * goes through one shared ending that reduces it, writes it back and marks X as focused. Registers
 * and field texts may differ between steps, since typing a number changes only the text.
 */
#include "engine_model.hpp"

#include <optional>

#include "arithmetic_judges.hpp"
#include "gmp_bits.hpp"

namespace fuzz {

namespace {

const mpz_class& Limit() {
    static const mpz_class limit = Pow2(2048);
    return limit;
}

// Exact powers with "Modulo Math" on and M = 0 stop at this many bits.
constexpr std::size_t kExactPowerBits = std::size_t(1) << 20;

// A base of b bits to the power k has between (b - 1) * k + 1 and b * k bits, so the power is
// computed only when the limit lies between the two. With a = 3 and e = 600000 the bounds are
// 600001 and 1200000 around 1048576, and the computed 950978 bits fit.
bool ExactPowerFits(const mpz_class& a, const mpz_class& e) {
    if (e == 0 || a <= 1) return true;
    if (e >= kExactPowerBits) return false;
    std::size_t bits = BitLength(a), k = e.get_ui();
    if (bits * k <= kExactPowerBits) return true;
    if ((bits - 1) * k + 1 > kExactPowerBits) return false;
    mpz_class p;
    mpz_pow_ui(p.get_mpz_t(), a.get_mpz_t(), k);
    return BitLength(p) <= kExactPowerBits;
}

std::size_t TextLength(const mpz_class& v) { return v == 0 ? 1 : BitLength(v); }

}  // namespace

const Text& ButtonAlphabet(int index) {
    static const Text kButtons[calc::kBaseCount] = {
        u"0123456789", u"0123456789ABCDEF", u"01", u" ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789",
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"};
    return kButtons[index];
}

bool UsableAlphabet(const Text& digs) { return digs.size() >= 2 && AllDistinct(digs); }

CalculatorModel::CalculatorModel() {
    digs = ButtonAlphabet(0);
    fields = {u"471949", u"28", u"1", u"0", digs};
    acc = saved = operand = 471949;
    x = 28;
    y = 1;
    m = 0;
}

Text CalculatorModel::Written(const mpz_class& v) const { return v == 0 ? Text(1, digs[0]) : WriteDigits(v, digs); }

void CalculatorModel::TypeField(Slot slot, const Text& text) {
    showedResult = false;
    // Retyping the same alphabet must not rewrite the number fields, which may hold text not yet
    // read.
    if (slot != kAlphabet || text == fields[kAlphabet]) {
        fields[slot] = text;
        return;
    }
    fields[kAlphabet] = text;
    // A text that cannot serve as an alphabet leaves the one in force.
    if (!UsableAlphabet(text)) return;
    digs = text;
    RewriteAll();
}

void CalculatorModel::RewriteAll() {
    fields[kX] = Written(x);
    fields[kY] = Written(y);
    fields[kM] = Written(m);
    fields[kAcc] = Written(acc);
}

// Stops at the first bad field: its register becomes 0, earlier ones keep their new values, and
// later ones and operand keep the old.
bool CalculatorModel::Read() {
    static const char16_t* kInvalid[] = {u"Accumulator string is invalid", u"X string is invalid",
                                         u"Y string is invalid", u"Modulo string is invalid"};
    mpz_class* registers[] = {&acc, &x, &y, &m};
    overflow = false;
    for (int slot = kAcc; slot <= kM; ++slot) {
        std::optional<mpz_class> value = ReadDigits(fields[slot], digs);
        *registers[slot] = value.value_or(0);
        if (!value) {
            messages.push_back({false, kInvalid[slot]});
            return false;
        }
        if (slot == kAcc) saved = acc;
    }
    operand = opAcc ? acc : y;
    return true;
}

// Leaves an indicator that is already set alone. Clearing X here changes its text only; the
// register keeps its value until the next read.
void CalculatorModel::ShowResult() {
    const mpz_class& mod = modMath ? m : Limit();
    if (mod == 0) {
        overflow = true;  // a zero modulus subtracts at every step
    } else if (acc >= mod) {
        overflow = true;
        acc %= mod;
    }
    fields[kAcc] = Written(acc);
    if (autoClr) fields[kX] = Text(1, digs[0]);
    showedResult = true;
    focusedX = true;
}

void CalculatorModel::LeaveField(Slot slot) {
    if (slot == kAlphabet) {
        // A refused alphabet gives way to the one in force, which is then taken.
        if (fields[kAlphabet] != digs) TypeField(kAlphabet, digs);
        return;
    }
    // Only under Hex or Rad40, and only while the field holds that base's alphabet.
    if ((calc::Base(base) != calc::Base::Hex && calc::Base(base) != calc::Base::Rad40) || digs != ButtonAlphabet(base))
        return;
    for (char16_t& unit : fields[slot])
        if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - u'a' + u'A');
}

void CalculatorModel::ClearX() {
    fields[kX] = Text(1, digs[0]);
    focusedX = true;
}

void CalculatorModel::ClickBase(int index) {
    showedResult = false;
    // The read must come before digs changes: "28" read as decimal is then written as "1C" in hex.
    if (index == base || !Read()) return;
    base = index;
    digs = ButtonAlphabet(index);
    fields[kAlphabet] = digs;
    RewriteAll();
    ShowResult();
}

void CalculatorModel::Power(bool yes) {
    // Only the register changes, not the field's text, and the next read replaces it.
    if (!modMath) m = Limit();
    if (modMath && m == 0 && !ExactPowerFits(operand, x)) {
        messages.push_back({false, u"The exact power is too large. Enter a modulus above zero."});
        return;
    }
    double lx = double(TextLength(x)), lo = double(TextLength(operand));
    // 471949 has 19 bits: with x = 28 (5 bits) this gives 14.5 and no question, with x = 64 (7
    // bits) 23.1 and a question.
    if ((lx * lo + 2 * lx * lx) / 10 > 20) {
        messages.push_back({true, Text()});
        if (!yes) return;
    }
    PowerOutcome out = SimulatePower(ToBits(operand), ToBits(x), ToBits(m), modMath, false);
    acc = FromBits(out.text);
    overflow = overflow || out.raised;
    ShowResult();
}

void CalculatorModel::Run(Command command, bool yes) {
    showedResult = false;
    if (command == Command::ClearX) return ClearX();
    // Recall must skip the read, which would overwrite saved with the field's value.
    if (command == Command::Recall) {
        acc = saved;
        return ShowResult();
    }
    if (!Read()) return;
    switch (command) {
        case Command::Plus:
            acc = operand + x;
            break;
        case Command::Minus:
            acc = operand >= x ? mpz_class(operand - x) : mpz_class(0);
            break;
        case Command::Times:
            acc = operand * x;
            break;
        case Command::Divide:
            if (x == 0) return messages.push_back({false, u"Cannot divide by zero"});
            acc = operand / x;
            break;
        case Command::Mod:
            // Set whenever the operand gets reduced: 17 mod 5 gives 2 with the indicator, 3 mod 5
            // gives 3 without.
            overflow = x == 0 || operand >= x;
            acc = x == 0 ? operand : mpz_class(operand % x);
            break;
        case Command::Power:
            return Power(yes);
        case Command::And:
            acc = operand & x;
            break;
        case Command::Or:
            acc = operand | x;
            break;
        case Command::Xor:
            acc = operand ^ x;
            break;
        case Command::Not:
            // Flips only the bits the operand is written with: 5 (101) gives 7 - 5 = 2, and 0, one
            // digit long, gives 1.
            acc = Pow2(TextLength(operand)) - 1 - operand;
            break;
        case Command::Recall:
        case Command::ClearX:
            break;
    }
    ShowResult();
}

}  // namespace fuzz
