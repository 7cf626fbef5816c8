// The engine driven through the fake window by random user steps: typing in
// the number fields and the alphabet field, leaving a field, check boxes, base
// buttons, "Clear X" and every command, with the power's question answered at random. After each
// step the engine must agree with the GMP model of the calculator: field
// texts, register values, messages, the overflow indicator, the length label
// and the focus. Among what that covers: registers hold the fields' values
// after a read without error, the accumulator stays below 2^2048 without
// "Modulo Math", a base change never changes a value, and "Acc. Recall" gives
// back the accumulator last read.
#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kelvara/calc/engine.hpp"
#include "kelvara/calc/testing/fake_window.hpp"
#include "byte_reader.hpp"
#include "check.hpp"
#include "engine_model.hpp"
#include "gmp_bits.hpp"
#include "long_cases.hpp"
#include "thresholds.hpp"

namespace {

using calc::Check;
using calc::Field;
using fuzz::ByteReader;
using fuzz::CalculatorModel;
using fuzz::Command;
using fuzz::Text;

// The long target takes more steps; the bounded one gets through more inputs.
constexpr std::size_t kSteps = fuzz::Bound(10, 24);
// Past this the accumulator costs milliseconds per step under the sanitizers
// (at the long target's 2^17 bits, up to seconds); the conversion target
// covers such sizes on its own.
constexpr std::size_t kMaxAccumulatorBits = fuzz::Bound(1 << 13, 1 << 17);
// The bounded target leaves out the powers that cost more than a 300-bit
// exponent modulo a 2,100-bit number (each exponent bit is a pass; the
// arithmetic target takes the longer exponents), and exact powers (Modulo
// Math, M = 0) past kMaxAccumulatorBits.
constexpr double kMaxPowerCost = 300.0 * 2100.0;

const Field kFields[] = {Field::Acc, Field::Xval, Field::Yval, Field::Mval, Field::ABase};
const char* kFieldNames[] = {"Acc", "Xval", "Yval", "Mval", "ABase"};

char16_t AnyUnit(ByteReader& in) {
    static const char16_t kPool[] = {u' ', u'0', u'1', u'a', u'f', u'F', u'G', u'z', u'-', u'.', u'+', 0xd800, 0xffff};
    std::uint8_t pick = in.byte();
    return pick < 200 ? kPool[pick % std::size(kPool)] : char16_t(in.u16());
}

// Mostly digits of the alphabet in force, sometimes of another base, a
// stray unit, a leading space, or long enough to pass 2048 bits.
Text DrawNumberText(ByteReader& in, const Text& digs) {
    std::uint8_t mode = in.byte();
    const Text& source = mode % 4 == 3 ? fuzz::ButtonAlphabet(in.byte() % 5) : digs;
    std::size_t n = mode < 24 ? 300 + in.u16() % 2500 : in.byte() % 12;
    Text a;
    Text run;
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 24); ++i)
        run += source[in.below(std::uint32_t(source.size()))];
    while (a.size() < n && !run.empty()) a += run;
    a.resize(std::min(a.size(), n));
    if (mode % 16 == 5) a.insert(a.begin() + in.below(std::uint32_t(a.size() + 1)), AnyUnit(in));
    if (mode % 16 == 6) a.insert(0, 1, u' ');
    return a;
}

// The way a user edits an alphabet: one unit added, removed or replaced, or a
// new text typed over it.
Text DrawAlphabetText(ByteReader& in, const Text& current) {
    Text t = current;
    std::size_t at = in.below(std::uint32_t(t.size() + 1));
    switch (in.byte() % 5) {
        case 0:
            t.insert(t.begin() + at, AnyUnit(in));
            break;
        case 1:
            if (at < t.size()) t.erase(at, 1);
            break;
        case 2:
            if (at < t.size()) t[at] = AnyUnit(in);
            break;
        case 3:
            t = fuzz::ButtonAlphabet(in.byte() % 5);
            break;
        default:
            t.clear();
            for (std::size_t n = in.byte() % 8; n > 0; --n) t += AnyUnit(in);
            break;
    }
    return t;
}

void Compare(const char* step, calc::fake::FakeCalculator& calc, const CalculatorModel& model,
             std::size_t messagesBefore) {
    auto& w = calc.window;
    const calc::Engine::RegisterView r = calc.engine.Registers();
    std::string where = std::string("after ") + step;
    // Details are only put together for a failure: texts can be megabits long.
    for (int i = 0; i < 5; ++i)
        if (w.GetText(kFields[i]) != model.fields[i])
            fuzz::Fail("field text", where + ": " + kFieldNames[i] + " shows " +
                                         fuzz::ShownText(w.GetText(kFields[i])) + ", want " +
                                         fuzz::ShownText(model.fields[i]));
    fuzz::Expect(r.CurDigs == model.digs, "alphabet in force", where);
    fuzz::Expect(r.BaseIndex == model.base && w.selectedBase == model.base, "selected base", where);
    struct Register {
        const char* name;
        const bits::BitString& held;
        const mpz_class& want;
    };
    const Register registers[] = {{"AccBS", r.AccBS, model.acc},
                                  {"SavedAccBS", r.SavedAccBS, model.saved},
                                  {"OperandBS", r.OperandBS, model.operand},
                                  {"XBS", r.XBS, model.x},
                                  {"YBS", r.YBS, model.y},
                                  {"ModulusBS", r.ModulusBS, model.m}};
    for (const Register& reg : registers)
        if (!fuzz::IsBitText(reg.held) || fuzz::FromBits(reg.held) != reg.want)
            fuzz::Fail("register", where + ": " + reg.name + " holds " + fuzz::Shown(reg.held) + ", want " +
                                       fuzz::Shown(fuzz::ToBits(reg.want)));
    fuzz::Expect(w.overflowVisible == model.overflow, "overflow indicator", where);
    fuzz::Expect(w.messages.size() == model.messages.size(), "message boxes", where);
    for (std::size_t i = messagesBefore; i < model.messages.size(); ++i) {
        fuzz::Expect(w.messages[i].yesNo == model.messages[i].yesNo, "kind of message box", where);
        if (!model.messages[i].yesNo && w.messages[i].prompt != model.messages[i].prompt)
            fuzz::Fail("message", where + ": " + fuzz::ShownText(w.messages[i].prompt));
    }
    std::string digits = std::to_string(w.GetText(Field::Acc).size());
    fuzz::Expect(w.accLenCaption == Text(digits.begin(), digits.end()), "length label", where);
    if (model.focusedX)
        fuzz::Expect(w.focus == Field::Xval && w.selStart == 0 && w.selLength == w.GetText(Field::Xval).size(),
                     "X has the focus with its text selected", where);
    if (model.showedResult) {
        if (!model.modMath) fuzz::Expect(fuzz::FromBits(r.AccBS) < fuzz::Pow2(2048), "accumulator below 2^2048", where);
    }
}

// Whether the power would run long, from the fields as the command will read them.
bool LongPower(const CalculatorModel& model) {
    if (fuzz::kLongCases) return false;
    std::optional<mpz_class> x = fuzz::ReadDigits(model.fields[fuzz::kX], model.digs),
                             base = fuzz::ReadDigits(model.fields[model.opAcc ? fuzz::kAcc : fuzz::kY], model.digs),
                             m = fuzz::ReadDigits(model.fields[fuzz::kM], model.digs);
    if (!x || !base || !m) return false;  // a field that does not read: a message only
    double xBits = double(fuzz::BitLength(*x)), baseBits = double(fuzz::BitLength(*base));
    if (model.modMath && *m == 0) return baseBits * x->get_d() > double(kMaxAccumulatorBits);
    return xBits * (model.modMath ? double(fuzz::BitLength(*m)) : 2048.0) > kMaxPowerCost;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bounded target keeps the accumulator short; lowered thresholds take
    // such values down the conversions' recursive paths. The long target
    // replays its corpus as it was found.
    std::optional<fuzz::Thresholds> thresholds;
    if (!fuzz::kLongCases) thresholds.emplace(data, size);
    ByteReader in(data, size);
    calc::fake::FakeCalculator calc;
    auto& w = calc.window;
    CalculatorModel model;
    Compare("start-up", calc, model, 0);
    for (std::size_t step = 0; step < kSteps && !in.empty(); ++step) {
        if (fuzz::BitLength(model.acc) > kMaxAccumulatorBits) break;
        std::size_t messagesBefore = model.messages.size();
        w.focus.reset();
        model.showedResult = false;
        model.focusedX = false;
        std::uint8_t action = in.byte();
        const char* name = "a command";
        switch (action % 8) {
            case 0:
            case 1: {
                int slot = in.byte() % 4;
                Text text = DrawNumberText(in, model.digs);
                w.Type(kFields[slot], text);
                model.TypeField(fuzz::Slot(slot), text);
                name = "typing a number";
                break;
            }
            case 2: {
                Text text = DrawAlphabetText(in, model.fields[fuzz::kAlphabet]);
                if (in.flag()) {  // the field gains the focus first, then takes the text
                    w.EnterAlphabetField();
                    model.EnterAlphabetField();
                }
                w.focus.reset();
                w.Type(Field::ABase, text);
                model.TypeField(fuzz::kAlphabet, text);
                name = "editing the alphabet";
                break;
            }
            case 3: {
                int box = in.byte() % 3;
                bool on = in.flag();
                w.SetChecked(Check(box), on);
                (box == 0 ? model.opAcc : box == 1 ? model.modMath : model.autoClr) = on;
                name = "a check box";
                break;
            }
            case 4: {
                int index = in.byte() % 5;
                w.ClickBase(index);
                model.ClickBase(index);
                name = "a base button";
                break;
            }
            case 7: {
                int which = in.byte() % 6;
                if (which < 5) {
                    w.Leave(kFields[which]);
                    model.LeaveField(fuzz::Slot(which));
                    name = "leaving a field";
                } else {
                    calc.engine.Command2_Click();
                    model.ClearX();
                    name = "Clear X";
                }
                break;
            }
            default: {
                static void (calc::Engine::*const kHandlers[])() = {
                    &calc::Engine::Plus_X_Click,    &calc::Engine::Minus_X_Click,  &calc::Engine::Times_X_Click,
                    &calc::Engine::Divid_byX_Click, &calc::Engine::Mod_X_Click,    &calc::Engine::Power_x_Click,
                    &calc::Engine::And_X_Click,     &calc::Engine::OR_X_Click,     &calc::Engine::XOR_X_Click,
                    &calc::Engine::Not_X_Click,     &calc::Engine::AccRecall_Click};
                static const char* kNames[] = {"+ x", "- x", "* x", "/ x", "mod x",      "^ x",
                                               "AND", "OR",  "XOR", "NOT", "Acc. Recall"};
                int which = in.byte() % 11;
                bool yes = in.flag();
                if (Command(which) == Command::Power && LongPower(model)) continue;
                w.answers = {yes ? calc::Answer::Yes : calc::Answer::No};
                (calc.engine.*kHandlers[which])();
                model.Run(Command(which), yes);
                name = kNames[which];
                break;
            }
        }
        Compare(name, calc, model, messagesBefore);
    }
    return 0;
}
