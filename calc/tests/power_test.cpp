// "^ x": the cost question, the three reductions, and the bound on exact powers.
#include <string>
#include <vector>

#include "kelvara/calc/power_limits.hpp"
#include "engine_fixture.hpp"

namespace calc {
namespace {

// The estimate text goes between the two halves and brings its own leading space, so 20.5 reads
// "(~ 20.5 GHz*Secs.)".
const Text kPromptStart =
    u"This computation is very compute intense !\r\nThis may tie up your processor for several minutes. (~";
const Text kPromptEnd = u" GHz*Secs.)\r\nDo you want to continue ?";

// The answer has at most 19 * 28 = 532 bits, far below the 2048-bit cut, so the indicator must
// stay hidden. The estimate 14.5 is under 20, hence no question.
TEST_F(EngineTest, PowerOfTheStartValuesIsExactWithoutAsking) {
    e.Power_x_Click();  // E = 14.5
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(Shown(Field::Acc), Digits([] {
                  mpz_class v;
                  mpz_ui_pow_ui(v.get_mpz_t(), 471949, 28);
                  return v;
              }()));
    EXPECT_FALSE(w.overflowVisible);
    EXPECT_EQ(e.Registers().ModulusBS, e.Registers().LimitBS);
    ExpectReadyForNextX();
}

// Operand sizes in bits, because the estimate depends on lengths alone. The expected figures fit
// 0.2 * xBits² + 0.1 * leftBits * xBits: 31 and 5 give 5 + 15.5 = 20.5, while 30 and 5 give
// exactly 20, which must not ask.
struct CostCase {
    unsigned leftBits, xBits;
    bool asks;
    Text estimate;
};

TEST(EnginePower, AsksOnlyAboveTwentyAndShowsTheEstimate) {
    const std::vector<CostCase> cases = {
        {19, 5, false, u""}, {30, 5, false, u""}, {31, 5, true, u" 20.5"}, {19, 10, true, u" 39"}};
    for (const CostCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftBits << " x " << c.xBits);
        FakeCalculator calc;
        FakeWindow& w = calc.window;
        // Queued for the silent cases too, where the empty message list proves that no question
        // was put.
        w.answers.push_back(Answer::Yes);
        // 2^(n-1) is the smallest number of exactly n bits, so each operand has the length the
        // case names.
        w.Type(Field::Acc, Digits(Pow2(c.leftBits - 1)));
        w.Type(Field::Xval, Digits(Pow2(c.xBits - 1)));
        calc.engine.Power_x_Click();
        if (c.asks) {
            ASSERT_EQ(w.messages.size(), 1u);
            const fake::MessageBox& box = w.messages[0];
            EXPECT_TRUE(box.yesNo);
            EXPECT_EQ(box.prompt, kPromptStart + c.estimate + kPromptEnd);
            EXPECT_EQ(box.title, u"Warning ! ! !");
            EXPECT_EQ(box.helpFile, u"HelpFile");
            EXPECT_EQ(box.helpTopic, 1);
        } else {
            EXPECT_TRUE(w.messages.empty());
        }
        // (2^(L-1))^(2^(X-1)) is a single power of two. For 19 and 5 the exponent is 18 * 16 = 288
        // and the value is shown whole; for 19 and 10 it is 18 * 512 = 9216, so the low 2048 bits
        // are all zero.
        const unsigned long exponent = (c.leftBits - 1) * (1ul << (c.xBits - 1));
        EXPECT_EQ(w.GetText(Field::Acc), exponent < 2048 ? Digits(Pow2(exponent)) : u"0");
    }
}

// 2^2048 is a one followed by 2048 zeros, one bit too long. The cut drops that leading one, which
// leaves 0 and must raise the indicator. Here X has 12 bits and the left operand 2, so the
// estimate is 28.8 + 2.4 = 31.2.
TEST_F(EngineTest, PowerCutTo2048BitsAsksAndShowsTheIndicator) {
    Enter(u"2", u"2048");
    w.answers.push_back(Answer::Yes);
    e.Power_x_Click();
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].prompt, kPromptStart + u" 31.2" + kPromptEnd);
    EXPECT_EQ(Shown(Field::Acc), u"0");
    EXPECT_TRUE(w.overflowVisible);
}

// The largest power of two that fits: 2048 bits, nothing cut. X has 11 bits, enough to bring up
// the question, so a Yes must be queued.
TEST_F(EngineTest, PowerJustBelow2To2048KeepsTheIndicatorHidden) {
    Enter(u"2", u"2047");
    w.answers.push_back(Answer::Yes);
    e.Power_x_Click();
    EXPECT_EQ(Shown(Field::Acc), Digits(Pow2(2047)));
    EXPECT_FALSE(w.overflowVisible);
}

TEST_F(EngineTest, AnsweringNoChangesNothing) {
    Enter(u"2", u"2048");
    w.focus = Field::Acc;
    // Taken after the operands are entered and before the click, so the comparison covers every
    // text that a refused power could have touched.
    const auto before = AllTexts(w);
    w.answers.push_back(Answer::No);
    e.Power_x_Click();
    EXPECT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(AllTexts(w), before);
    EXPECT_FALSE(w.overflowVisible);
    EXPECT_EQ(w.focus, Field::Acc);
    // Binary 10 is the left operand 2: the register holds the operand, not a result.
    EXPECT_EQ(e.Registers().AccBS, "10");
}

// 3^4 = 81 = 11 * 7 + 4. The last product is already below 7; it is the square 9, reduced to 2 on
// the way, that raises the indicator.
TEST_F(EngineTest, PowerUnderModuloMath) {
    w.SetChecked(Check::ModMath, true);
    w.Type(Field::Mval, u"7");
    Enter(u"3", u"4");
    e.Power_x_Click();
    EXPECT_EQ(Shown(Field::Acc), u"4");
    EXPECT_TRUE(w.overflowVisible);
    EXPECT_EQ(Shown(Field::Mval), u"7");
}

// Operands and modulus near full width make the intermediate products about 4096 bits long, so a
// value cut to 2048 bits before its reduction would give a wrong remainder.
TEST_F(EngineTest, PowerUnderModuloMathMatchesAModularPowerOf2048Bits) {
    const mpz_class m = Pow2(2048) - 159, a = Pow2(2047) + 12345, x = Pow2(2040) + 777;
    w.SetChecked(Check::ModMath, true);
    w.Type(Field::Mval, Digits(m));
    Enter(Digits(a), Digits(x));
    w.answers.push_back(Answer::Yes);
    e.Power_x_Click();
    mpz_class expected;
    mpz_powm(expected.get_mpz_t(), a.get_mpz_t(), x.get_mpz_t(), m.get_mpz_t());
    EXPECT_EQ(Shown(Field::Acc), Digits(expected));
}

// X = 0 multiplies nothing in, so the result keeps its starting value 1, even for 0^0.
TEST_F(EngineTest, PowerToZeroIsOne) {
    for (const Text left : {u"0", u"5"}) {
        Enter(left, u"0");
        e.Power_x_Click();
        EXPECT_EQ(Shown(Field::Acc), u"1");
    }
}

TEST_F(EngineTest, ModulusZeroGivesTheExactPower) {
    w.SetChecked(Check::ModMath, true);
    w.ClickBase(2);
    Enter(u"10", Digits(1048575, 2));  // 2^1048575 has 1048576 bits: the most allowed
    w.answers.push_back(Answer::Yes);
    e.Power_x_Click();
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_TRUE(w.messages[0].yesNo);
    // The text is compared whole, since an exact power under modulus zero is not cut at 2048 bits.
    // The indicator is still expected, although no digit is lost.
    EXPECT_EQ(Shown(Field::Acc), u"1" + Text(1048575, u'0'));
    EXPECT_TRUE(w.overflowVisible);
}

TEST_F(EngineTest, ModulusZeroRefusesAnExactPowerTooLargeBeforeAsking) {
    w.SetChecked(Check::ModMath, true);
    // The first X is one past the limit, as 2^1048576 has 1048577 bits. The second does not fit in
    // 64 bits, so it also catches a size check that truncates X.
    for (const Text x : {u"1048576", u"99999999999999999999999"}) {
        Enter(u"2", x);
        w.focus = Field::Acc;
        const auto before = AllTexts(w);
        e.Power_x_Click();
        ASSERT_EQ(w.messages.size(), 1u);
        // A plain notice, not a question: no answer is queued, and the texts and the focus must
        // stay as they were.
        EXPECT_FALSE(w.messages[0].yesNo);
        EXPECT_EQ(w.messages[0].prompt, u"The exact power is too large. Enter a modulus above zero.");
        EXPECT_EQ(AllTexts(w), before);
        EXPECT_EQ(w.focus, Field::Acc);
        // Each pass expects exactly one message, so the last one must not carry over.
        w.messages.clear();
    }
    // A left operand of 0 or 1 fits whatever X is.
    w.answers = {Answer::Yes, Answer::Yes};
    for (const Text left : {u"0", u"1"}) {
        Enter(left, u"99999999999999999999999");
        e.Power_x_Click();
        EXPECT_EQ(Shown(Field::Acc), left);
    }
}

// Covers rounding (0.1 + 0.2 is slightly above 0.3 as a double) and large values, which are
// written without an exponent: past the fifteenth digit, zeros fill the places.
TEST(EstimateText, WritesFifteenSignificantDigitsWithoutTrailingZeros) {
    const std::vector<std::pair<double, Text>> cases = {
        {14.5, u" 14.5"},
        {20.5, u" 20.5"},
        {39, u" 39"},
        {PowerCostEstimate(12, 2), u" 31.2"},
        {0.1 + 0.2, u" 0.3"},
        {1234567.25, u" 1234567.25"},
        {1e16, u" 10000000000000000"},
        {123456789012345678.0, u" 123456789012346000"},
        {PowerCostEstimate(2048, 2048), u" 1258291.2"},
    };
    for (const auto& [e, text] : cases) EXPECT_EQ(EstimateText(e), text) << e;
}

}  // namespace
}  // namespace calc
