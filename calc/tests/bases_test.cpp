// Base buttons and typed alphabets: values stay, only their digits change.
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace calc {
namespace {

// The texts expected after clicking button `index` on a fresh calculator, whose values are 471949,
// 28, 1 and 0.
struct BaseCase {
    int index;
    Text alphabet, acc, x, y, m;
};

// A digit's value is its position in the alphabet. Under base 3, with 40 digits, 471949 = 7*64000
// + 14*1600 + 38*40 + 29, which reads "GN8-"; zero is the space at position 0.
TEST(EngineBases, ABaseButtonWritesEveryNumberInItsDigits) {
    const std::vector<BaseCase> cases = {
        {1, u"0123456789ABCDEF", u"7338D", u"1C", u"1", u"0"},
        {2, u"01", u"1110011001110001101", u"11100", u"1", u"0"},
        {3, u" ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789", u"GN8-", u".", u"A", u" "},
        {4, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", u"BzON", u"c", u"B", u"A"},
    };
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(c.index);
        FakeCalculator calc;
        FakeWindow& w = calc.window;
        w.ClickBase(c.index);
        EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{c.acc, c.x, c.y, c.m, c.alphabet}));
        EXPECT_EQ(w.accLenCaption, DecimalText(c.acc.size()));
        EXPECT_EQ(calc.engine.Registers().BaseIndex, c.index);
        EXPECT_EQ(calc.engine.Registers().CurDigs, c.alphabet);
        EXPECT_EQ(w.selectedBase, c.index);
        EXPECT_EQ(w.focus, Field::Xval);
        EXPECT_EQ(w.selLength, c.x.size());
        EXPECT_TRUE(w.messages.empty());
        // And back: the values never changed.
        w.ClickBase(0);
        EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"471949", u"28", u"1", u"0", u"0123456789"}));
    }
}

// The unreadable X proves that no field is read: a read would have raised a message.
TEST_F(EngineTest, ClickingTheChosenBaseDoesNothing) {
    w.Type(Field::Xval, u"not a number");
    w.ClickBase(0);
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.focus, Field::Acc);
    EXPECT_EQ(Shown(Field::Xval), u"not a number");
}

// The click reads the fields in Decimal, where "g" is no digit, and stops there. The window had
// already marked button 1 as selected, so the engine must also set the selection back to 0.
TEST_F(EngineTest, AFailedBaseClickKeepsTheBaseInForce) {
    w.Type(Field::Xval, u"1g");
    w.ClickBase(1);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].prompt, u"X string is invalid");
    EXPECT_EQ(w.selectedBase, 0);
    EXPECT_EQ(e.Registers().BaseIndex, 0);
    EXPECT_EQ(e.Registers().CurDigs, u"0123456789");
    EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"471949", u"1g", u"1", u"0", u"0123456789"}));
    EXPECT_EQ(w.focus, Field::Acc);
}

// 255 is read with the old digits and rewritten as "FF". The "1" typed afterwards is read as Hex,
// so the sum 256 shows as "100".
TEST_F(EngineTest, ABaseClickReadsWhatWasTypedInTheOldBase) {
    w.Type(Field::Acc, u"255");
    w.ClickBase(1);
    EXPECT_EQ(Shown(Field::Acc), u"FF");
    w.Type(Field::Xval, u"1");
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"100");
}

// 100 mod 7 leaves 2 and lights the indicator. The recall returns the value from before the
// reduction, in the new base: 6*16 + 4 = 100, hence "64".
TEST_F(EngineTest, ABaseClickReducesUnderModuloMath) {
    w.SetChecked(Check::ModMath, true);
    w.Type(Field::Mval, u"7");
    w.Type(Field::Acc, u"100");
    w.ClickBase(1);
    EXPECT_EQ(Shown(Field::Acc), u"2");
    EXPECT_TRUE(w.overflowVisible);
    w.SetChecked(Check::ModMath, false);
    e.AccRecall_Click();
    EXPECT_EQ(Shown(Field::Acc), u"64");
    EXPECT_TRUE(w.overflowVisible);
}

// No command is needed: each edit of the alphabet converts the fields from the registers. 28
// becomes "26" with eleven digits (2*11 + 6) and "24" with twelve (2*12 + 4), while the selected
// button stays 0.
TEST_F(EngineTest, ATypedAlphabetRewritesEveryFieldAtOnce) {
    w.Type(Field::ABase, u"0123456789A");
    EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"2A2645", u"26", u"1", u"0", u"0123456789A"}));
    EXPECT_EQ(w.accLenCaption, u"6");
    w.Type(Field::ABase, u"0123456789AB");
    EXPECT_EQ(Shown(Field::Acc), u"1A9151");
    EXPECT_EQ(Shown(Field::Xval), u"24");
    EXPECT_EQ(w.selectedBase, 0);
    EXPECT_EQ(e.Registers().BaseIndex, 0);
    // The button still selected does nothing; another one and back restores Decimal.
    w.ClickBase(0);
    EXPECT_EQ(e.Registers().CurDigs, u"0123456789AB");
    w.ClickBase(1);
    w.ClickBase(0);
    EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"471949", u"28", u"1", u"0", u"0123456789"}));
}

// An alphabet needs at least two digits and no repeats. A refused one stays visible in its field,
// but the numbers and CurDigs remain in Hex, so the next command still adds 1C to 7338D and shows
// 733A9.
TEST(EngineAlphabets, OneThatCannotWriteEveryValueIsNotTaken) {
    const std::vector<Text> unusable = {u"", u"7", u"0120", u"0123456789ABCDEF0", u"  "};
    for (const Text& digs : unusable) {
        SCOPED_TRACE(std::string(digs.begin(), digs.end()));
        FakeCalculator calc;
        FakeWindow& w = calc.window;
        w.ClickBase(1);
        w.Type(Field::ABase, digs);
        EXPECT_EQ(calc.engine.Registers().CurDigs, u"0123456789ABCDEF");
        EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"7338D", u"1C", u"1", u"0", digs}));
        EXPECT_EQ(w.accLenCaption, u"5");
        calc.engine.Plus_X_Click();  // commands go on in the alphabet in force
        EXPECT_EQ(w.GetText(Field::Acc), u"733A9");
        EXPECT_TRUE(w.messages.empty());
        w.Type(Field::ABase, u"01");  // usable again: taken at once
        EXPECT_EQ(w.GetText(Field::Acc), u"1110011001110101001");
        w.ClickBase(3);  // and so do the buttons
        EXPECT_EQ(w.GetText(Field::ABase), u" ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789");
        EXPECT_EQ(w.GetText(Field::Xval), u".");
    }
}

// Entering the field takes in the typed 50, and the hidden indicator is the visible sign of that
// read. The later sum and recall both start from 50, not from the earlier result 2.
TEST_F(EngineTest, EnteringTheAlphabetFieldReadsTheFields) {
    Enter(u"100", u"7");
    e.Mod_X_Click();
    ASSERT_TRUE(w.overflowVisible);
    w.Type(Field::Acc, u"50");
    w.EnterAlphabetField();
    EXPECT_FALSE(w.overflowVisible);
    EXPECT_TRUE(w.messages.empty());
    e.Plus_X_Click();
    EXPECT_EQ(Shown(Field::Acc), u"57");
    e.AccRecall_Click();
    EXPECT_EQ(Shown(Field::Acc), u"50");
}

// The failed read leaves X's register empty and never reaches Y. The edit then rewrites the fields
// from the registers, so X shows "0" and Y goes back to 1 instead of the typed 5.
TEST_F(EngineTest, AnInvalidFieldOnEnteringTheAlphabetIsLostOnEditingIt) {
    w.Type(Field::Xval, u"zz");
    w.Type(Field::Yval, u"5");  // after X: not read
    w.EnterAlphabetField();
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].prompt, u"X string is invalid");
    w.Type(Field::ABase, u"0123456789A");
    EXPECT_EQ(AllTexts(w), (std::array<Text, 5>{u"2A2645", u"0", u"1", u"0", u"0123456789A"}));
}

}  // namespace
}  // namespace calc
