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
#include <string_view>

#include "kelvara/calc/commands.hpp"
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
using fuzz::Slot;
using fuzz::Text;

// The long target takes more steps; the bounded one gets through more inputs.
constexpr std::size_t kMaxSteps = fuzz::Bound(10, 24);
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
// The number fields come first, the alphabet's last.
constexpr int kNumberFields = static_cast<int>(Field::ABase);
constexpr int kCheckBoxes = static_cast<int>(Check::AutoClrX) + 1;

char16_t AnyUnit(ByteReader& in) {
    static const char16_t kPool[] = {u' ', u'0', u'1', u'a', u'f', u'F', u'G', u'z', u'-', u'.', u'+', 0xd800, 0xffff};
    std::uint8_t pick = in.byte();
    return pick < 200 ? kPool[pick % std::size(kPool)] : char16_t(in.u16());
}

// Mostly digits of the alphabet in force, sometimes of another base, a
// stray unit, a leading space, or long enough to pass 2048 bits.
Text DrawNumberText(ByteReader& in, const Text& digs) {
    std::uint8_t mode = in.byte();
    const Text& source = mode % 4 == 3 ? fuzz::ButtonAlphabet(in.byte() % calc::kBaseCount) : digs;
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

// The ways a user edits an alphabet: one unit added, removed or replaced, a
// base button's alphabet, or a new text typed over it.
enum class Edit { Insert, Remove, Replace, Button, Retype };
constexpr int kEdits = static_cast<int>(Edit::Retype) + 1;

Text DrawAlphabetText(ByteReader& in, const Text& current) {
    Text t = current;
    std::size_t at = in.below(std::uint32_t(t.size() + 1));
    switch (Edit(in.byte() % kEdits)) {
        case Edit::Insert:
            t.insert(t.begin() + at, AnyUnit(in));
            break;
        case Edit::Remove:
            if (at < t.size()) t.erase(at, 1);
            break;
        case Edit::Replace:
            if (at < t.size()) t[at] = AnyUnit(in);
            break;
        case Edit::Button:
            t = fuzz::ButtonAlphabet(in.byte() % calc::kBaseCount);
            break;
        case Edit::Retype:
            t.clear();
            for (std::size_t n = in.byte() % 8; n > 0; --n) t += AnyUnit(in);
            break;
    }
    return t;
}

// The engine behind its fake window, and the model it must agree with.
struct Calculators {
    calc::fake::FakeCalculator calc;
    CalculatorModel model;
};

void CompareTexts(const std::string& where, Calculators& c) {
    auto& w = c.calc.window;
    const calc::Engine::RegisterView r = c.calc.engine.Registers();
    // Details are only put together for a failure: texts can be megabits long.
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (w.GetText(kFields[i]) != c.model.fields[i])
            fuzz::Fail("field text", where + ": " + kFieldNames[i] + " shows " +
                                         fuzz::ShownText(w.GetText(kFields[i])) + ", want " +
                                         fuzz::ShownText(c.model.fields[i]));
    fuzz::Expect(r.CurDigs == c.model.digs, "alphabet in force", where);
    fuzz::Expect(r.BaseIndex == c.model.base && w.selectedBase == c.model.base, "selected base", where);
}

void CompareRegisters(const std::string& where, Calculators& c) {
    const calc::Engine::RegisterView r = c.calc.engine.Registers();
    const CalculatorModel& model = c.model;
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
    if (model.showedResult && !model.modMath)
        fuzz::Expect(fuzz::FromBits(r.AccBS) < fuzz::Pow2(2048), "accumulator below 2^2048", where);
}

// The indicator, the message boxes since the step began, the length label and the focus.
void CompareShown(const std::string& where, Calculators& c, std::size_t messagesBefore) {
    auto& w = c.calc.window;
    const CalculatorModel& model = c.model;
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
}

void Compare(std::string_view step, Calculators& c, std::size_t messagesBefore) {
    const std::string where = "after " + std::string(step);
    CompareTexts(where, c);
    CompareRegisters(where, c);
    CompareShown(where, c, messagesBefore);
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

// The user's steps. Each draws what it does from the input, does it to the
// engine and to the model, and names itself; no name: the step was left out.
using StepName = std::optional<std::string_view>;

StepName TypeNumber(ByteReader& in, Calculators& c) {
    int slot = in.byte() % kNumberFields;
    Text text = DrawNumberText(in, c.model.digs);
    c.calc.window.Type(kFields[slot], text);
    c.model.TypeField(Slot(slot), text);
    return "typing a number";
}

StepName EditAlphabet(ByteReader& in, Calculators& c) {
    auto& w = c.calc.window;
    Text text = DrawAlphabetText(in, c.model.fields[fuzz::kAlphabet]);
    if (in.flag()) {  // the field gains the focus first, then takes the text
        w.EnterAlphabetField();
        c.model.EnterAlphabetField();
    }
    w.focus.reset();
    w.Type(Field::ABase, text);
    c.model.TypeField(fuzz::kAlphabet, text);
    return "editing the alphabet";
}

bool& ModelCheck(CalculatorModel& model, Check box) {
    switch (box) {
        case Check::OpAcc:
            return model.opAcc;
        case Check::ModMath:
            return model.modMath;
        case Check::AutoClrX:
            break;
    }
    return model.autoClr;
}

StepName SetCheckBox(ByteReader& in, Calculators& c) {
    Check box = Check(in.byte() % kCheckBoxes);
    bool on = in.flag();
    c.calc.window.SetChecked(box, on);
    ModelCheck(c.model, box) = on;
    return "a check box";
}

StepName ClickBase(ByteReader& in, Calculators& c) {
    int index = in.byte() % calc::kBaseCount;
    c.calc.window.ClickBase(index);
    c.model.ClickBase(index);
    return "a base button";
}

// Every command but Clear X, which is drawn with the steps that leave a field
// so that the corpus's bytes keep their meaning.
constexpr std::size_t kDrawnCommands = std::size(calc::kCommands) - 1;

StepName RunCommand(ByteReader& in, Calculators& c) {
    const calc::CommandRow& row = calc::kCommands[in.byte() % kDrawnCommands];
    bool yes = in.flag();
    if (row.command == Command::Power && LongPower(c.model)) return std::nullopt;
    c.calc.window.answers = {yes ? calc::Answer::Yes : calc::Answer::No};
    (c.calc.engine.*row.handler)();
    c.model.Run(row.command, yes);
    return row.control;
}

StepName LeaveFieldOrClearX(ByteReader& in, Calculators& c) {
    std::size_t which = in.byte() % (std::size(kFields) + 1);
    if (which == std::size(kFields)) {
        const calc::CommandRow& row = calc::RowOf(Command::ClearX);
        (c.calc.engine.*row.handler)();
        c.model.Run(row.command, false);
        return row.control;
    }
    c.calc.window.Leave(kFields[which]);
    c.model.LeaveField(Slot(which));
    return "leaving a field";
}

// One step is drawn from these, each as often as it is listed.
StepName (*const kStepKinds[])(ByteReader&, Calculators&) = {
    TypeNumber, TypeNumber, EditAlphabet, SetCheckBox, ClickBase, RunCommand, RunCommand, LeaveFieldOrClearX,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bounded target keeps the accumulator short; lowered thresholds take
    // such values down the conversions' recursive paths. The long target
    // replays its corpus as it was found.
    std::optional<fuzz::Thresholds> thresholds;
    if (!fuzz::kLongCases) thresholds.emplace(data, size);
    ByteReader in(data, size);
    Calculators c;
    Compare("start-up", c, 0);
    for (std::size_t step = 0; step < kMaxSteps && !in.empty(); ++step) {
        if (fuzz::BitLength(c.model.acc) > kMaxAccumulatorBits) break;
        std::size_t messagesBefore = c.model.messages.size();
        c.calc.window.focus.reset();
        c.model.showedResult = false;
        c.model.focusedX = false;
        StepName name = kStepKinds[in.byte() % std::size(kStepKinds)](in, c);
        if (name) Compare(*name, c, messagesBefore);
    }
    return 0;
}
