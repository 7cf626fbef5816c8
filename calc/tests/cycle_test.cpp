// Start-up, the read-compute-show cycle, + - / mod and "Acc. Recall".
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "kelvara/calc/commands.hpp"

namespace calc {
namespace {

// LimitBS is 2^2048, a one followed by 2048 zeros. OperandBS equals AccBS because the accumulator
// is the left operand by default.
TEST_F(EngineTest, StartsWithTheStartValuesAndNoMessage) {
    EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"471949", u"28", u"1", u"0", u"0123456789"}));
    EXPECT_EQ(w.accLenCaption, u"6");
    EXPECT_FALSE(w.overflowVisible);
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.focus, Field::Acc);  // start-up moves no focus
    EXPECT_EQ(e.Registers().AccBS, "1110011001110001101");
    EXPECT_EQ(e.Registers().SavedAccBS, e.Registers().AccBS);
    EXPECT_EQ(e.Registers().OperandBS, e.Registers().AccBS);
    EXPECT_EQ(e.Registers().XBS, "11100");
    EXPECT_EQ(e.Registers().YBS, "1");
    EXPECT_EQ(e.Registers().ModulusBS, "0");
    EXPECT_EQ(e.Registers().LimitBS, "1" + std::string(2048, '0'));
    EXPECT_EQ(e.Registers().CurDigs, u"0123456789");
    EXPECT_EQ(e.Registers().BaseIndex, 0);
    EXPECT_FALSE(e.Registers().BadInput);
}

// One run of a command: `acc` is the left operand, which some tests put into Y instead, and
// `overflow` is the indicator state expected afterwards.
struct CommandCase {
    const char* name;
    Handler command;
    Text acc, x, expected;
    bool overflow;
};

// Every command that goes straight through the cycle, in Decimal.
const std::vector<CommandCase> kCommandCases = {
    {"plus", &Engine::Plus_X_Click, u"100", u"7", u"107", false},
    {"plus empty X", &Engine::Plus_X_Click, u"100", u"", u"100", false},
    {"minus", &Engine::Minus_X_Click, u"100", u"7", u"93", false},
    {"minus below zero", &Engine::Minus_X_Click, u"7", u"100", u"0", false},
    {"divide", &Engine::Divid_byX_Click, u"100", u"7", u"14", false},
    {"mod", &Engine::Mod_X_Click, u"100", u"7", u"2", true},
    {"mod by larger", &Engine::Mod_X_Click, u"7", u"100", u"7", false},
    {"mod by zero", &Engine::Mod_X_Click, u"100", u"0", u"100", true},
    {"times", &Engine::Times_X_Click, u"12", u"10", u"120", false},
    {"and", &Engine::And_X_Click, u"12", u"10", u"8", false},
    {"or", &Engine::OR_X_Click, u"12", u"10", u"14", false},
    {"xor", &Engine::XOR_X_Click, u"12", u"10", u"6", false},
    {"xor equal", &Engine::XOR_X_Click, u"12", u"12", u"0", false},
    {"not 12", &Engine::Not_X_Click, u"12", u"5", u"3", false},
    {"not 0", &Engine::Not_X_Click, u"0", u"5", u"1", false},
    {"not 1", &Engine::Not_X_Click, u"1", u"5", u"0", false},
};

// Each row gets a fresh calculator, so no indicator or register carries over. Not ignores X and
// flips only the digits its operand has: 12 is 1100, which gives 0011 = 3. Mod lights the
// indicator when it reduces, as 100 mod 7 does, and also for X = 0, although the value then stays
// 100.
TEST(EngineCommands, ComputeOnTheAccumulatorAndShowTheResult) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        FakeCalculator calc;
        FakeWindow& w = calc.window;
        w.Type(Field::Acc, c.acc);
        w.Type(Field::Xval, c.x);
        std::invoke(c.command, calc.engine);
        EXPECT_EQ(w.GetText(Field::Acc), c.expected);
        EXPECT_EQ(w.accLenCaption, DecimalText(c.expected.size()));
        EXPECT_EQ(w.overflowVisible, c.overflow);
        EXPECT_EQ(w.GetText(Field::Xval), c.x);  // only AutoClr changes X
        EXPECT_EQ(w.focus, Field::Xval);
        EXPECT_EQ(w.selLength, c.x.size());
        EXPECT_TRUE(w.messages.empty());
    }
}

// Runs the same table with the left operand in Y. The 999 in the accumulator would spoil the
// results if a command still used it, and Y must keep its text.
TEST(EngineCommands, TakeYAsTheLeftOperandWhenTheAccumulatorIsNot) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        FakeCalculator calc;
        FakeWindow& w = calc.window;
        w.SetChecked(Check::OpAcc, false);
        w.Type(Field::Acc, u"999");
        w.Type(Field::Yval, c.acc);
        w.Type(Field::Xval, c.x);
        std::invoke(c.command, calc.engine);
        EXPECT_EQ(w.GetText(Field::Acc), c.expected);
        EXPECT_EQ(w.GetText(Field::Yval), c.acc);
    }
}

// The product of 2^1024 with itself is 2^2048, whose low 2048 bits are all zero. Or with the wide
// X keeps 12 | 15 = 15 and loses bit 2999, which lights the indicator; And never has that bit in
// its result, so nothing is cut.
TEST(EngineCommands, WideResultsAreCutTo2048BitsWithTheIndicator) {
    const Text wideX = Digits(Pow2(2999) + 15);  // 3000 bits
    const std::vector<CommandCase> cases = {
        {"times", &Engine::Times_X_Click, Digits(Pow2(1024)), Digits(Pow2(1024)), u"0", true},
        {"and", &Engine::And_X_Click, u"12", wideX, u"12", false},
        {"or", &Engine::OR_X_Click, u"12", wideX, u"15", true},
        {"not", &Engine::Not_X_Click, Digits(Pow2(2048) - 1), u"1", u"0", false},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCalculator calc;
        calc.window.Type(Field::Acc, c.acc);
        calc.window.Type(Field::Xval, c.x);
        std::invoke(c.command, calc.engine);
        EXPECT_EQ(calc.window.GetText(Field::Acc), c.expected);
        EXPECT_EQ(calc.window.overflowVisible, c.overflow);
    }
}

// Y is the left operand here, 10 - 3 = 7, yet the recall returns the accumulator's own 100. A
// second recall gives 100 again, so it does not swap the two values.
TEST_F(EngineTest, RecallGivesBackTheAccumulatorBeforeTheCommand) {
    w.SetChecked(Check::OpAcc, false);
    w.Type(Field::Yval, u"10");
    Enter(u"100", u"3");
    e.Minus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"7");
    e.AccRecall_Click();
    EXPECT_EQ(Shown(Field::Acc), u"100");
    e.AccRecall_Click();
    EXPECT_EQ(Shown(Field::Acc), u"100");
    EXPECT_EQ(w.accLenCaption, u"3");
    ExpectReadyForNextX();
}

// Reading the fields is what hides the indicator, and a recall reads none, so the mark left by 100
// mod 7 stays.
TEST_F(EngineTest, RecallLeavesAShownIndicatorShown) {
    Enter(u"100", u"7");
    e.Mod_X_Click();
    ASSERT_TRUE(w.overflowVisible);
    e.AccRecall_Click();
    EXPECT_EQ(Shown(Field::Acc), u"100");
    EXPECT_TRUE(w.overflowVisible);
}

// The largest 2048-bit value plus 1 is exactly 2^2048, the first sum that no longer fits. The
// second Plus adds 1 to the wrapped 0.
TEST_F(EngineTest, SumReaching2To2048WrapsToZeroWithTheIndicator) {
    Enter(Digits(Pow2(2048) - 1), u"1");
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"0");
    EXPECT_EQ(w.accLenCaption, u"1");
    EXPECT_TRUE(w.overflowVisible);
    // The next read hides it again.
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"1");
    EXPECT_FALSE(w.overflowVisible);
}

// The fields are entered again before the division because the product has replaced the
// accumulator. The quotient is 1, since 2 * x = 2^2048 + 1998 is already greater than a.
TEST_F(EngineTest, ResultsAreExactTo2048Bits) {
    const mpz_class a = Pow2(2048) - 12345, x = Pow2(2047) + 999;
    Enter(Digits(a), Digits(x));
    e.Times_X_Click();
    EXPECT_EQ(Shown(Field::Acc), Digits(a * x % Pow2(2048)));
    EXPECT_TRUE(w.overflowVisible);
    Enter(Digits(a), Digits(x));
    e.Divid_byX_Click();
    EXPECT_EQ(Shown(Field::Acc), u"1");
}

// The quotient is 2^700 + 2^400 - 1, which leaves 2^1100 - 2^700 - 2^400 + 6, a remainder 1100
// bits long. Dropping it must not light the indicator.
TEST_F(EngineTest, DivisionDropsARemainderOf1024BitsOrMore) {
    const mpz_class left = Pow2(1800) + Pow2(1500) + 5, x = Pow2(1100) + 1;
    Enter(Digits(left), Digits(x));
    e.Divid_byX_Click();
    EXPECT_EQ(Shown(Field::Acc), Digits(left / x));
    EXPECT_FALSE(w.overflowVisible);
}

// Empty text and a run of zeros count as zero too. The refusal comes after the read, so AccBS
// already holds 100 (1100100), but no field is written and the focus does not move.
TEST_F(EngineTest, DivisionByZeroIsRefusedAndChangesNothing) {
    for (const Text zero : {u"0", u"", u"000"}) {
        Enter(u"100", zero);
        w.focus = Field::Acc;
        const auto before = AllTexts(w);
        e.Divid_byX_Click();
        ASSERT_EQ(w.messages.size(), 1u);
        EXPECT_EQ(w.messages[0].prompt, u"Cannot divide by zero");
        EXPECT_FALSE(w.messages[0].yesNo);
        EXPECT_EQ(AllTexts(w), before);
        EXPECT_EQ(w.focus, Field::Acc);
        EXPECT_EQ(e.Registers().AccBS, "1100100");
        // Cleared so that the next round again expects exactly one message.
        w.messages.clear();
    }
}

struct InvalidField {
    Field field;
    Text message;
};

// Crosses each number field with each row of kCommands, so a command added to that table is
// covered without a change here. "12a" fails because "a" is not a Decimal digit.
TEST(EngineReading, AFieldOutsideTheAlphabetStopsEveryCommandThatReadsTheFields) {
    const std::vector<InvalidField> fields = {{Field::Acc, u"Accumulator string is invalid"},
                                              {Field::Xval, u"X string is invalid"},
                                              {Field::Yval, u"Y string is invalid"},
                                              {Field::Mval, u"Modulo string is invalid"}};
    for (const InvalidField& f : fields) {
        for (const CommandRow& row : kCommands) {
            SCOPED_TRACE(testing::Message() << "field " << static_cast<int>(f.field) << ", " << row.control);
            FakeCalculator calc;
            FakeWindow& w = calc.window;
            Engine& e = calc.engine;
            w.Type(Field::Acc, u"100");
            w.Type(Field::Xval, u"7");
            e.Mod_X_Click();          // shows the indicator, which the failing read hides
            w.Type(f.field, u"12a");  // Y hidden and M disabled are read all the same
            w.focus = Field::Acc;
            // Taken after the Mod command and the bad text, so the comparison below covers only
            // what the tested command does.
            const auto before = AllTexts(w);
            const Text lengthBefore = w.accLenCaption;
            std::invoke(row.handler, e);
            if (!row.readsFields) {  // a command that reads nothing refuses nothing
                EXPECT_TRUE(w.messages.empty());
                continue;
            }
            ASSERT_EQ(w.messages.size(), 1u);
            EXPECT_EQ(w.messages[0].prompt, f.message);
            EXPECT_FALSE(w.messages[0].yesNo);
            EXPECT_EQ(AllTexts(w), before);
            EXPECT_EQ(w.accLenCaption, lengthBefore);
            EXPECT_EQ(w.focus, Field::Acc);
            EXPECT_FALSE(w.overflowVisible);
            EXPECT_TRUE(e.Registers().BadInput);
        }
    }
}

// The fields are read in the order accumulator, X, Y, M. Y fails here, so the typed 50 and 9 are
// already in their registers, YBS is empty, and M keeps 0 despite the typed 8. The operand is
// chosen only after a complete read, so it still holds the start value.
TEST_F(EngineTest, AFailedReadKeepsWhatWasReadBeforeAndEmptiesTheFailingRegister) {
    w.Type(Field::Acc, u"50");
    w.Type(Field::Xval, u"9");
    w.Type(Field::Yval, u"y");
    w.Type(Field::Mval, u"8");
    e.Plus_X_Click();
    EXPECT_EQ(e.Registers().AccBS, "110010");
    EXPECT_EQ(e.Registers().SavedAccBS, "110010");
    EXPECT_EQ(e.Registers().XBS, "1001");
    EXPECT_EQ(e.Registers().YBS, "");
    EXPECT_EQ(e.Registers().ModulusBS, "0");                    // not read: as before
    EXPECT_EQ(e.Registers().OperandBS, "1110011001110001101");  // not set: as before
}

// The read stops at its first failure, so the user gets one box for X and none for Y.
TEST_F(EngineTest, OnlyTheFirstInvalidFieldIsReported) {
    w.Type(Field::Xval, u"x");
    w.Type(Field::Yval, u"y");
    e.Plus_X_Click();
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].prompt, u"X string is invalid");
}

// The recall copy is replaced only by an accumulator that could be read, so "12a" leaves the start
// value in it.
TEST_F(EngineTest, RecallAfterAnInvalidAccumulatorGivesTheLastGoodOne) {
    w.Type(Field::Acc, u"12a");
    e.Plus_X_Click();
    e.AccRecall_Click();
    EXPECT_EQ(Shown(Field::Acc), u"471949");
}

// The sum uses X before it is cleared: 471949 + 28 = 471977. The second Plus then adds 0.
TEST_F(EngineTest, AutoClrSetsXToZero) {
    w.SetChecked(Check::AutoClrX, true);
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"471977");
    EXPECT_EQ(Shown(Field::Xval), u"0");
    ExpectReadyForNextX();
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"471977");
}

// A base click clears X as well, before any command has run. Zero is the first digit of the
// alphabet, a space in base 3 and "A" in base 4, and adding it must leave the accumulator's text
// unchanged.
TEST(EngineAutoClr, ClearsXToTheZeroDigitOfEveryBase) {
    const std::vector<std::pair<int, Text>> zeroDigits = {{1, u"0"}, {2, u"0"}, {3, u" "}, {4, u"A"}};
    for (const auto& [base, zero] : zeroDigits) {
        SCOPED_TRACE(base);
        FakeCalculator calc;
        calc.window.SetChecked(Check::AutoClrX, true);
        calc.window.ClickBase(base);
        EXPECT_EQ(calc.window.GetText(Field::Xval), zero);
        const Text acc = calc.window.GetText(Field::Acc);
        calc.engine.Plus_X_Click();
        EXPECT_EQ(calc.window.GetText(Field::Acc), acc);
    }
}

// 107 and 93 both leave 2 when divided by 7, and the reduction lights the indicator. The sum 5 is
// already below M, so it passes unchanged with the indicator off.
TEST_F(EngineTest, ModuloMathReducesEveryResultBelowM) {
    w.SetChecked(Check::ModMath, true);
    w.Type(Field::Mval, u"7");
    const CommandCase cases[] = {{"sum", &Engine::Plus_X_Click, u"100", u"7", u"2", true},
                                 {"difference", &Engine::Minus_X_Click, u"100", u"7", u"2", true},
                                 {"below M", &Engine::Plus_X_Click, u"3", u"2", u"5", false}};
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.acc, c.x);
        std::invoke(c.command, e);
        EXPECT_EQ(Shown(Field::Acc), c.expected);
        EXPECT_EQ(w.overflowVisible, c.overflow);
    }
}

// With Modulo Math on, the 2048-bit cut does not apply and M = 0 sets no bound, so 2^2048 is shown
// whole. The indicator lights all the same.
TEST_F(EngineTest, ModuloMathWithMZeroReducesNothing) {
    w.SetChecked(Check::ModMath, true);
    Enter(Digits(Pow2(2048) - 1), u"1");
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), Digits(Pow2(2048)));
    EXPECT_TRUE(w.overflowVisible);
}

// The caption is updated by the change handler as the text is set, with no command and no check of
// the digits; empty text counts as length 0.
TEST_F(EngineTest, AccumulatorLengthFollowsTyping) {
    w.Type(Field::Acc, u"1234567890123");
    EXPECT_EQ(w.accLenCaption, u"13");
    w.Type(Field::Acc, u"");
    EXPECT_EQ(w.accLenCaption, u"0");
}

}  // namespace
}  // namespace calc
