// The long-text field paints long texts itself (where the build lets it): what
// it shows must be what QLineEdit shows, pixel for pixel, in every state a user
// can bring it to, and a click must land on the same character.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <climits>
#include <functional>
#include <memory>
#include <random>

#include "fonts.hpp"
#include "long_text_field.hpp"

namespace {

QString digitString(int count) {
    std::mt19937 random(7);
    QString text(count, QChar('0'));
    for (QChar& c : text) c = QChar(static_cast<char16_t>('0' + random() % 10));
    return text;
}

// Latin, Cyrillic, Greek and CJK with digits: several fonts in one line, so
// the line is taller than the field's font, but no right-to-left character.
QString mixedScripts(int count) {
    const char16_t ranges[][2] = {{u'0', u'9'}, {u'a', u'z'}, {0x0410, 0x044F}, {0x03B1, 0x03C9}, {0x4E00, 0x4FFF}};
    std::mt19937 random(11);
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto& range = ranges[random() % 5];
        text.append(QChar(static_cast<char16_t>(range[0] + random() % (range[1] - range[0] + 1))));
    }
    return text;
}

// Every code unit in turn: control characters, separators, Hebrew and Arabic.
QString everyCodeUnit(int count) {
    QString text(count, QChar(0));
    for (int i = 0; i < count; ++i) text[i] = QChar(static_cast<char16_t>(i % 65536));
    text[0] = QChar('7');
    return text;
}

// A field set up as the window sets up its number fields.
template <typename Field>
std::unique_ptr<QLineEdit> makeField(QWidget* parent, const QString& text) {
    auto field = std::make_unique<Field>(parent);
    field->setGeometry(10, 10, 233, 22);
    field->setMaxLength(INT_MAX);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFont(ui::sansFont(8.25));
    field->setText(text);
    field->show();
    return field;
}

using Steps = std::function<void(QLineEdit*)>;

}  // namespace

class WindowLongFieldTest : public QObject {
    Q_OBJECT

 private slots:
    void showsWhatQLineEditShows_data() {
        if (!ui::LongTextField::kPaintsLongTexts)
            QSKIP("This build leaves all painting to QLineEdit (KELVARA_QT_PRIVATE off)");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Steps>("steps");
        const QString digits = digitString(1000000);
        const Steps unfocused = [](QLineEdit*) {};
        const Steps allSelected = [](QLineEdit* f) {
            f->setFocus(Qt::OtherFocusReason);
            f->setSelection(0, static_cast<int>(f->text().size()));
        };
        const Steps atStart = [](QLineEdit* f) {
            f->setFocus(Qt::OtherFocusReason);
            f->home(false);
        };
        const Steps middleSelected = [](QLineEdit* f) {
            f->setFocus(Qt::OtherFocusReason);
            f->setSelection(static_cast<int>(f->text().size() / 2), 17);
        };
        const Steps selectedBackwards = [](QLineEdit* f) {
            f->setFocus(Qt::OtherFocusReason);
            f->end(false);
            f->cursorBackward(true, 9);
        };
        const Steps typedAtStart = [](QLineEdit* f) {
            f->setFocus(Qt::OtherFocusReason);
            f->home(false);
            QTest::keyClicks(f, "42");
        };
        QTest::newRow("digits, cursor at the end, no focus") << digits << unfocused;
        QTest::newRow("digits, all selected") << digits << allSelected;
        QTest::newRow("digits, scrolled to the start") << digits << atStart;
        QTest::newRow("digits, selection in the middle") << digits << middleSelected;
        QTest::newRow("digits, selected backwards from the end") << digits << selectedBackwards;
        QTest::newRow("digits, typed at the start") << digits << typedAtStart;
        QTest::newRow("digits, disabled, a selection left from before") << digits << Steps([](QLineEdit* f) {
            f->setSelection(10, 5);
            f->setEnabled(false);
        });
        QTest::newRow("digits, just long enough") << digitString(ui::LongTextField::kLongText) << middleSelected;
        QTest::newRow("mixed scripts, all selected") << mixedScripts(100000) << allSelected;
        QTest::newRow("mixed scripts, selection in the middle") << mixedScripts(100000) << middleSelected;
        QTest::newRow("every code unit, all selected") << everyCodeUnit(70000) << allSelected;
        QTest::newRow("every code unit, scrolled to the start") << everyCodeUnit(70000) << atStart;
    }

    // The same text and the same steps in a plain QLineEdit and in the field;
    // then a click near the left edge moves the cursor to the same character.
    void showsWhatQLineEditShows() {
        QFETCH(QString, text);
        QFETCH(Steps, steps);
        QWidget window;
        window.resize(260, 44);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // What each shows after the steps, then after a click, and where the
        // click put the cursor.
        struct Seen {
            QImage before, after;
            int cursor = -1;
        };
        const auto run = [&](std::unique_ptr<QLineEdit> f) {
            steps(f.get());
            Seen seen;
            seen.before = f->grab().toImage();
            QTest::mouseClick(f.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 11));
            seen.cursor = f->cursorPosition();
            seen.after = f->grab().toImage();
            return seen;
        };
        const Seen expected = run(makeField<QLineEdit>(&window, text));
        const Seen seen = run(makeField<ui::LongTextField>(&window, text));
        QVERIFY(seen.before == expected.before);
        QCOMPARE(seen.cursor, expected.cursor);
        QVERIFY(seen.after == expected.after);
    }

    // Copying takes the whole selection, however little of it shows.
    void copiesTheWholeSelection() {
        QWidget window;
        window.show();
        const QString digits = digitString(1000000);
        auto field = makeField<ui::LongTextField>(&window, digits);
        field->setFocus(Qt::OtherFocusReason);
        field->setSelection(1, 999998);
        QTest::keySequence(field.get(), QKeySequence::Copy);
        QVERIFY(QGuiApplication::clipboard()->text() == digits.mid(1, 999998));
    }
};

QTEST_MAIN(WindowLongFieldTest)
#include "window_long_field_test.moc"
