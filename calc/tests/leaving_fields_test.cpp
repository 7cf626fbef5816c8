// Leaving a field, "Clear X", and how often a base button writes the fields.
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace calc {
namespace {

const Field kNumberFields[] = {Field::Acc, Field::Xval, Field::Yval, Field::Mval};

struct LeaveCase {
    const char* name;
    int base;
    Text typedAlphabet;  // typed into the alphabet field after the click, if not empty
    bool upperCases;
};

// Only the field left changes, and only under Hex or Rad40 while their own
// alphabet is in force.
TEST(EngineLeavingAField, UpperCasesUnderHexAndRad40Only) {
    const std::vector<LeaveCase> cases = {
        {"Hex", 1, u"", true},      {"Rad40", 3, u"", true},
        {"Decimal", 0, u"", false}, {"Binary", 2, u"", false},
        {"Base64", 4, u"", false},  {"Hex, then a typed alphabet", 1, u"0123456789abcdef", false},
    };
    for (const LeaveCase& c : cases) {
        for (Field left : kNumberFields) {
            SCOPED_TRACE(std::string(c.name) + ", field " + std::to_string(static_cast<int>(left)));
            FakeCalculator calc;
            FakeWindow& w = calc.window;
            w.ClickBase(c.base);
            if (!c.typedAlphabet.empty()) w.Type(Field::ABase, c.typedAlphabet);
            for (Field f : kNumberFields) w.Type(f, u"ab-z");
            w.Leave(left);
            for (Field f : kNumberFields) {
                const bool changed = c.upperCases && f == left;
                EXPECT_EQ(w.GetText(f), changed ? u"AB-Z" : u"ab-z");
            }
            EXPECT_TRUE(w.messages.empty());
        }
    }
}

TEST_F(EngineTest, UpperCasedHexDigitsAreReadByTheNextCommand) {
    w.ClickBase(1);
    w.Type(Field::Xval, u"ff");
    w.Leave(Field::Xval);
    e.Plus_X_Click();
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(Shown(Field::Acc), u"7348C");
}

TEST_F(EngineTest, LeavingTheAlphabetFieldPutsBackTheAlphabetInForce) {
    w.ClickBase(1);
    w.EnterAlphabetField();
    w.Type(Field::ABase, u"0110");  // refused: a repeated digit
    EXPECT_EQ(e.Registers().CurDigs, u"0123456789ABCDEF");
    w.Leave(Field::ABase);
    EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"7338D", u"1C", u"1", u"0", u"0123456789ABCDEF"}));
    EXPECT_EQ(e.Registers().CurDigs, u"0123456789ABCDEF");
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"733A9");
}

TEST_F(EngineTest, LeavingATakenAlphabetKeepsIt) {
    w.Type(Field::ABase, u"0123456789A");
    const std::array<Text, 5> before = AllTexts(w);
    const std::array<int, 5> writesBefore = w.writes;
    w.Leave(Field::ABase);
    EXPECT_EQ(AllTexts(w), before);
    EXPECT_EQ(w.writes, writesBefore);
}

// The zero digit of the alphabet in force; no field is read and no register changes.
TEST(EngineClearX, WritesTheZeroDigitAndSelectsIt) {
    const std::vector<std::pair<int, Text>> cases = {{0, u"0"}, {1, u"0"}, {3, u" "}, {4, u"A"}};
    for (const auto& [base, zero] : cases) {
        SCOPED_TRACE(base);
        FakeCalculator calc;
        FakeWindow& w = calc.window;
        w.ClickBase(base);
        w.Type(Field::Acc, u"not read");
        w.focus = Field::Acc;
        const BitString x = calc.engine.Registers().XBS;
        calc.engine.Command2_Click();
        EXPECT_EQ(w.GetText(Field::Xval), zero);
        EXPECT_EQ(w.focus, Field::Xval);
        EXPECT_EQ(w.selStart, 0u);
        EXPECT_EQ(w.selLength, 1u);
        EXPECT_EQ(calc.engine.Registers().XBS, x);
        EXPECT_TRUE(w.messages.empty());
    }
}

// A base button writes each number field once, in its final text: the
// accumulator already reduced, whether or not the alphabet field changed.
TEST(EngineBaseWrites, EachFieldOnce) {
    struct Case {
        const char* name;
        Text alphabetBefore;  // typed before the click; empty: the Decimal alphabet
        bool modMath;
        Text acc;
    };
    const std::vector<Case> cases = {
        {"the alphabet field changes", u"", false, u"7338D"},
        {"the alphabet field already holds Hex's digits", u"0123456789ABCDEF", false, u"7338D"},
        {"the accumulator is reduced", u"", true, u"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCalculator calc;
        FakeWindow& w = calc.window;
        if (c.modMath) {
            w.SetChecked(Check::ModMath, true);
            w.Type(Field::Mval, u"7");
            w.Type(Field::Acc, u"100");
        }
        if (!c.alphabetBefore.empty()) w.Type(Field::ABase, c.alphabetBefore);
        w.writes = {};
        w.ClickBase(1);
        EXPECT_EQ(w.GetText(Field::Acc), c.acc);
        EXPECT_EQ(w.GetText(Field::ABase), u"0123456789ABCDEF");
        for (Field f : kNumberFields) EXPECT_EQ(w.writes[static_cast<std::size_t>(f)], 1) << static_cast<int>(f);
        EXPECT_LE(w.writes[static_cast<std::size_t>(Field::ABase)], 1);
        EXPECT_EQ(w.accLenCaption, DecimalText(c.acc.size()));
        EXPECT_EQ(w.overflowVisible, c.modMath);
    }
}

}  // namespace
}  // namespace calc
