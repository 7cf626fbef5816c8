// Hostile input at the window: pastes of a million characters into the number
// fields and the alphabet field, the largest alphabet that 16-bit characters
// allow, fields of nothing but spaces, the largest exact power. Nothing is cut
// off, values are exact, input that does not fit gets its message, and the
// window answers again after every command.
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "window_harness.hpp"

namespace {

constexpr int kMillion = 1000000;
constexpr int kCodeUnits = 65536;

// A value below 2^2048 kept in 32 words, least significant first. It checks
// the window's results without the calculator's own arithmetic.
class Low2048 {
 public:
    // Reads digit text in `alphabet`, most significant digit first, keeping the
    // low 2048 bits of the value.
    static Low2048 read(const QString& text, const QString& alphabet) {
        std::vector<std::uint32_t> digitOf(kCodeUnits, 0);
        for (int k = 0; k < alphabet.size(); ++k) digitOf[alphabet[k].unicode()] = static_cast<std::uint32_t>(k);
        Low2048 v;
        for (QChar c : text) v.mulAdd(static_cast<std::uint64_t>(alphabet.size()), digitOf[c.unicode()]);
        return v;
    }

    Low2048 plus(std::uint64_t addend) const {
        Low2048 v = *this;
        v.mulAdd(1, addend);
        return v;
    }

    // Written in `alphabet` with no leading zero digit.
    QString written(const QString& alphabet) const {
        Low2048 v = *this;
        QString reversed;
        do {
            reversed.append(alphabet[static_cast<int>(v.divSmall(static_cast<std::uint64_t>(alphabet.size())))]);
        } while (!v.isZero());
        std::reverse(reversed.begin(), reversed.end());
        return reversed;
    }

 private:
    void mulAdd(std::uint64_t factor, std::uint64_t addend) {
        unsigned __int128 carry = addend;
        for (std::uint64_t& word : words_) {
            const unsigned __int128 t = static_cast<unsigned __int128>(word) * factor + carry;
            word = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
    }

    std::uint64_t divSmall(std::uint64_t divisor) {
        unsigned __int128 rest = 0;
        for (auto word = words_.rbegin(); word != words_.rend(); ++word) {
            const unsigned __int128 current = (rest << 64) | *word;
            *word = static_cast<std::uint64_t>(current / divisor);
            rest = current % divisor;
        }
        return static_cast<std::uint64_t>(rest);
    }

    bool isZero() const {
        return std::all_of(words_.begin(), words_.end(), [](std::uint64_t w) { return w == 0; });
    }

    std::array<std::uint64_t, 32> words_{};
};

const QString kDecimal = QStringLiteral("0123456789");
const QString kHex = QStringLiteral("0123456789ABCDEF");

// `count` digits of `alphabet` in a fixed pseudo-random order, the first and
// the last not the zero digit.
QString randomDigits(int count, const QString& alphabet, unsigned seed) {
    std::mt19937 random(seed);
    const int base = static_cast<int>(alphabet.size());
    std::uniform_int_distribution<int> anyDigit(0, base - 1);
    std::uniform_int_distribution<int> nonZero(1, base - 1);
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text.append(alphabet[i == 0 || i == count - 1 ? nonZero(random) : anyDigit(random)]);
    return text;
}

// Every 16-bit code unit once, in a fixed shuffled order: the largest alphabet
// of distinct characters there is.
QString everyCodeUnitShuffled() {
    std::vector<char16_t> units(kCodeUnits);
    for (int u = 0; u < kCodeUnits; ++u) units[static_cast<std::size_t>(u)] = static_cast<char16_t>(u);
    std::shuffle(units.begin(), units.end(), std::mt19937(2048));
    return QString(reinterpret_cast<const QChar*>(units.data()), kCodeUnits);
}

// The code units 0, 1, 2, ... repeated until `count` characters: every unit
// appears, and from 65,537 characters on some appear twice.
QString codeUnitCycle(int count) {
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i) text.append(QChar(static_cast<char16_t>(i % kCodeUnits)));
    return text;
}

// The way a user pastes: the text goes to the clipboard, the field is clicked,
// its whole text selected and replaced by the paste key.
void paste(harness::ShownForm& w, const char* name, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    w.click(name);
    QTest::keyClick(w.field(name), Qt::Key_A, Qt::ControlModifier);
    QTest::keySequence(w.field(name), QKeySequence::Paste);
}

// The event loop takes a further event, and a following click does its work.
// Only CTest's timeout bounds the wait.
bool answersAgain(harness::ShownForm& w, QChar zeroDigit) {
    bool fired = false;
    QTimer::singleShot(0, &w.form(), [&fired] { fired = true; });
    while (!fired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w.click("Command2");
    return w.text("Xval") == QString(zeroDigit) && w.focused() == w.get("Xval");
}

}  // namespace

class WindowHostileTest : public QObject {
    Q_OBJECT

 private slots:
    // A million pasted digits reach the engine whole: the result is their value
    // plus the other operand, reduced below 2^2048.
    void millionDigitPasteIsReadWhole_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("otherOperand");
        QTest::newRow("X") << "Xval" << 471949;
        QTest::newRow("accumulator") << "Acc" << 28;
        QTest::newRow("Y") << "Yval" << 28;
    }

    void millionDigitPasteIsReadWhole() {
        QFETCH(QString, field);
        QFETCH(int, otherOperand);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        if (field == "Yval") w.click("OpAcc");
        const QString digits = randomDigits(kMillion, kDecimal, 1);
        paste(w, qPrintable(field), digits);
        QCOMPARE(w.text(qPrintable(field)).size(), kMillion);
        QVERIFY(w.text(qPrintable(field)) == digits);
        if (field == "Acc") QCOMPARE(w.get<QLabel>("AccLen")->text(), QString("1000000"));

        w.click("Plus_X");
        const QString sum =
            Low2048::read(digits, kDecimal).plus(static_cast<std::uint64_t>(otherOperand)).written(kDecimal);
        QCOMPARE(w.text("Acc"), sum);
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString::number(sum.size()));
        QVERIFY(w.get("OverFlowed")->isVisible());
        if (field != "Acc") QVERIFY(w.text(qPrintable(field)) == digits);
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(answersAgain(w, '0'));
    }

    // Both a million digits long, one less than the other: any cut shows.
    void millionDigitModulusAndAccumulator() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        const QString digits = randomDigits(kMillion, kDecimal, 2);
        QString lessOne = digits;
        lessOne.back() = QChar(lessOne.back().unicode() - 1);  // the last digit is not zero
        w.click("ModMath");
        paste(w, "Acc", digits);
        paste(w, "Mval", lessOne);
        w.typeInto("Xval", "0");
        w.click("Plus_X");
        QCOMPARE(w.text("Acc"), QString("1"));
        QVERIFY(w.get("OverFlowed")->isVisible());
        QVERIFY(w.text("Mval") == lessOne);
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(answersAgain(w, '0'));
    }

    // Pasted text that is no number in the alphabet stays in its field, whole,
    // and the command stops with the field's message. A single space, and
    // spaces in Rad40 (where the space is the zero digit), read as zero.
    void pastedSpacesAndStrayCharacters_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        const QString spaces(kMillion, QChar(' '));
        QTest::newRow("X of spaces") << "Option3_0"
                                     << "Xval" << spaces << "X string is invalid";
        QTest::newRow("accumulator of spaces") << "Option3_0"
                                               << "Acc" << spaces << "Accumulator string is invalid";
        QTest::newRow("modulus of spaces") << "Option3_0"
                                           << "Mval" << spaces << "Modulo string is invalid";
        QTest::newRow("letter after 999,999 digits") << "Option3_0"
                                                     << "Xval" << randomDigits(kMillion - 1, kDecimal, 3) + "x"
                                                     << "X string is invalid";
        QTest::newRow("one space") << "Option3_0"
                                   << "Xval"
                                   << " "
                                   << "";
        QTest::newRow("Rad40 spaces") << "Option3_3"
                                      << "Xval" << spaces << "";
    }

    void pastedSpacesAndStrayCharacters() {
        QFETCH(QString, base);
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click(qPrintable(base));
        if (field == "Mval") w.click("ModMath");
        const QString accBefore = w.text("Acc");
        paste(w, qPrintable(field), pasted);
        w.click("Plus_X");
        QCOMPARE(w.text(qPrintable(field)).size(), pasted.size());
        QVERIFY(w.text(qPrintable(field)) == pasted);
        if (field != "Acc") QCOMPARE(w.text("Acc"), accBefore);
        if (message.isEmpty()) {
            QVERIFY(answerer.seen.isEmpty());
        } else {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].text, message);
        }
        QVERIFY(answersAgain(w, base == "Option3_3" ? ' ' : '0'));
    }

    // More characters than there are code units must repeat some, and a text
    // with a repeated character is no alphabet: the field holds the paste whole
    // while the user is in it, the numbers stay as they are, and leaving the
    // field brings back the alphabet in force.
    void alphabetWithRepeatsIsNotTaken_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("1,000,000 characters") << codeUnitCycle(kMillion);
        QTest::newRow("70,000 characters") << codeUnitCycle(70000);
        QTest::newRow("nothing but spaces") << QString(kMillion, QChar(' '));
    }

    void alphabetWithRepeatsIsNotTaken() {
        QFETCH(QString, pasted);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        paste(w, "ABase", pasted);
        QCOMPARE(w.text("ABase").size(), pasted.size());
        QVERIFY(w.text("ABase") == pasted);
        QCOMPARE(w.text("Acc"), QString("471949"));
        QCOMPARE(w.text("Xval"), QString("28"));
        QCOMPARE(w.text("Yval"), QString("1"));
        QCOMPARE(w.text("Mval"), QString("0"));
        w.click("Plus_X");
        QCOMPARE(w.text("ABase"), kDecimal);
        QCOMPARE(w.text("Acc"), QString("471977"));
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(answersAgain(w, '0'));
    }

    // All 65,536 code units, shuffled, make base 65,536: every number is
    // written in it at once, 100,000 pasted digits of it are read whole, and
    // "Hex" gives the same value back.
    void largestAlphabetIsTaken() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        const QString alphabet = everyCodeUnitShuffled();
        paste(w, "ABase", alphabet);
        QVERIFY(w.text("ABase") == alphabet);
        QCOMPARE(w.text("Acc"), QString(alphabet[7]) + alphabet[13197]);  // 471949 = 7 * 65536 + 13197
        QCOMPARE(w.text("Xval"), QString(alphabet[28]));
        QCOMPARE(w.text("Yval"), QString(alphabet[1]));
        QCOMPARE(w.text("Mval"), QString(alphabet[0]));
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString("2"));
        QVERIFY(w.get<QAbstractButton>("Option3_0")->isChecked());

        // A tenth of a million: a field shapes its whole text when it is set and
        // first painted, which for this many scripts costs about a second per
        // million characters.
        const QString x = randomDigits(100000, alphabet, 4);  // 1,600,000 bits
        paste(w, "Xval", x);
        w.click("Plus_X");
        const Low2048 sum = Low2048::read(x, alphabet).plus(471949);
        QVERIFY(w.text("Acc") == sum.written(alphabet));
        QVERIFY(w.text("Xval") == x);
        QVERIFY(w.get("OverFlowed")->isVisible());
        QVERIFY(answersAgain(w, alphabet[0]));

        w.click("Option3_1");
        QCOMPARE(w.text("Acc"), sum.written(kHex));
        QCOMPARE(w.text("ABase"), kHex);
        QVERIFY(answerer.seen.isEmpty());
    }

    // "Modulo Math" with M = 0 makes the power exact, up to 2^20 bits: 2^2047
    // to the power 512 is shown whole after the cost warning; one more in the
    // exponent is refused with its message.
    void largestExactPower_data() {
        QTest::addColumn<QString>("exponent");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("box");
        QTest::newRow("2^1048064") << "200"
                                   << "1" + QString(262016, QChar('0'))
                                   << "This computation is very compute intense !\r\n"
                                      "This may tie up your processor for several minutes. (~ 2068 GHz*Secs.)\r\n"
                                      "Do you want to continue ?";
        QTest::newRow("2^1048576 is too large")
            << "201"
            << "8" + QString(511, QChar('0')) << "The exact power is too large. Enter a modulus above zero.";
    }

    void largestExactPower() {
        QFETCH(QString, exponent);
        QFETCH(QString, result);
        QFETCH(QString, box);
        harness::BoxAnswerer answerer(QMessageBox::Yes);
        OPEN_FORM(w);
        w.click("Option3_1");
        w.click("ModMath");
        w.typeInto("Mval", "0");
        paste(w, "Acc", "8" + QString(511, QChar('0')));
        w.typeInto("Xval", exponent);
        w.click("Power_x");
        QVERIFY(w.text("Acc") == result);
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString::number(result.size()));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, box);
        QVERIFY(answersAgain(w, '0'));
    }
};

QTEST_MAIN(WindowHostileTest)
#include "window_hostile_test.moc"
