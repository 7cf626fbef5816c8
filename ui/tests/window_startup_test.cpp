// The window as it first shows: controls, captions, states, focus order.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <climits>
#include <string>

#include "fonts.hpp"
#include "form1_controls.hpp"
#include "geometry.hpp"
#include "window_harness.hpp"

// Checks the main window in its opening state and then the way Tab moves through it. Each test
// opens its own form through OPEN_FORM, which stops the test if the window does not become active,
// so no test depends on another's clicks. Expected values come partly from literals here and
// partly from the ui::kControls table, which is walked row by row against the live widgets.
// Controls are looked up by object name, so the names in the table and on the widgets must agree.
class WindowStartupTest : public QObject {
    Q_OBJECT

 private slots:
    void showsTheStartValues() {
        // Stands before the form so that a box opened while the window is being built would be
        // recorded, and answered instead of blocking the test.
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        QCOMPARE(w.form().windowTitle(), QString("Kelvara_Calc"));
        QCOMPARE(w.text("Acc"), QString("471949"));
        QCOMPARE(w.text("Xval"), QString("28"));
        QCOMPARE(w.text("Yval"), QString("1"));
        QCOMPARE(w.text("Mval"), QString("0"));
        QCOMPARE(w.text("ABase"), QString("0123456789"));
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString("6"));
        QCOMPARE(w.focused(), w.get("Acc"));
        QVERIFY(answerer.seen.isEmpty());
    }

    void hasFixedSizeAndIcon() {
        OPEN_FORM(w);
        QCOMPARE(w.form().size(), QSize(498, 354));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w.form().minimumSize(), w.form().maximumSize());
        QVERIFY(!w.form().windowIcon().isNull());
        QCOMPARE(w.get("Acc")->geometry(), QRect(8, 52, 481, 22));
        QCOMPARE(w.get("ABase")->geometry(), QRect(12, 322, 479, 25));
    }

    // Every control of the table, and no other: its kind, caption, place, font,
    // colour and state when the window first shows. "Over Flowed" may start
    // later within its place, clear of the caption beside it.
    void controlsAreAsTheTableDescribes() {
        OPEN_FORM(w);
        // Mismatches are collected and reported together at the end, so one run names each wrong
        // control and property.
        QStringList wrong;
        const auto check = [&](const ui::ControlRow& row, bool ok, const char* what) {
            if (!ok) wrong << QString("%1: %2").arg(QString::fromLatin1(row.name.data(), row.name.size()), what);
        };
        for (const ui::ControlRow& row : ui::kControls) {
            // The copy into std::string supplies the terminated text that get() expects.
            QWidget* control = w.get(std::string(row.name).c_str());
            if (!control) {
                check(row, false, "missing");
                continue;
            }
            // Indexed by the numeric value of row.kind, so the order must match the enumerators of
            // ui::Kind; a new kind needs its class name here or the lookup runs past the array.
            const char* classes[] = {"QLabel", "QPushButton", "QLineEdit", "QCheckBox", "QRadioButton"};
            check(row, control->inherits(classes[static_cast<int>(row.kind)]), "kind");

            const QString caption = QString::fromLatin1(row.caption.data(), row.caption.size());
            // The length label is filled by the start-up (showsTheStartValues).
            if (auto* label = qobject_cast<QLabel*>(control); label && row.name != "AccLen") {
                check(row, label->text() == caption, "caption");
            }
            // Covers push buttons, check boxes and radio buttons alike. One that cannot be checked
            // reports false, so its row must not carry kChecked.
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                check(row, button->text() == caption, "caption");
                check(row, button->isChecked() == bool(row.start & ui::kChecked), "checked");
            }
            if (row.kind != ui::Kind::Field && !caption.isEmpty()) {
                check(row, control->accessibleName() == caption, "accessible name");
            }

            const QRect place = ui::placeOf(row.place);
            if (row.name == "OverFlowed") {
                // The right edge must match exactly; only the left edge may move inwards.
                check(row, place.contains(control->geometry()) && control->geometry().right() == place.right(),
                      "place");
            } else {
                check(row, control->geometry() == place, "place");
            }

            const QFont font = control->font();
            // Zero points means the control keeps the form's own font. Bold is passed on for serif
            // rows only.
            const QFont expected = row.font.points == 0 ? w.form().font()
                                   : row.font.serif     ? ui::serifFont(row.font.points, row.font.bold)
                                                        : ui::sansFont(row.font.points);
            check(row,
                  font.family() == expected.family() && font.pointSizeF() == expected.pointSizeF() &&
                      font.bold() == expected.bold(),
                  "font");
            if (row.colour) {
                const QColor colour(row.colour->red, row.colour->green, row.colour->blue);
                check(row, control->palette().color(QPalette::WindowText) == colour, "colour");
            }
            check(row, control->isVisible() == !(row.start & ui::kHidden), "shown");
            check(row, control->isEnabled() == !(row.start & ui::kDisabled), "enabled");
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        // Reached only when each row found its control, so equal totals rule out extra labels,
        // buttons or fields. Check boxes and radio buttons count once, as QAbstractButton.
        QCOMPARE(w.form().findChildren<QLabel*>().size() + w.form().findChildren<QAbstractButton*>().size() +
                     w.form().findChildren<QLineEdit*>().size(),
                 qsizetype(std::size(ui::kControls)));
    }

    void fieldsHaveRolesAndNoLengthLimit() {
        OPEN_FORM(w);
        const std::pair<const char*, const char*> roles[] = {
            {"Acc", "Accumulator"}, {"Xval", "X"}, {"Yval", "Y"}, {"Mval", "Modulus"}, {"ABase", "Base alphabet"}};
        for (auto [name, role] : roles) {
            QCOMPARE(w.field(name)->accessibleName(), QString(role));
            // QLineEdit stops at 32767 characters by default, which would cut long numbers.
            QCOMPARE(w.field(name)->maxLength(), INT_MAX);
        }
        // The spoken name carries the current count, here the 6 digits of 471949.
        QCOMPARE(w.get("AccLen")->accessibleName(), QString("Accumulator Length: 6"));
    }

    void noButtonAnswersEnter() {
        OPEN_FORM(w);
        for (QPushButton* button : w.form().findChildren<QPushButton*>()) {
            // In a dialog, Enter presses a default or auto-default button, so both flags must be
            // off.
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        }
    }

    // Hidden Y and disabled M are skipped; of the base buttons only the selected
    // one is a stop. Tabbing into the alphabet field reads the (valid) fields.
    void tabVisitsTheControlsInOrder() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        // Focus starts in Acc, so these 20 stops form one full round that ends there again.
        const QStringList expected = {"Xval",      "Power_x",  "ModMath",   "Option3_0", "Plus_X", "Minus_X", "Times_X",
                                      "Divid_byX", "Mod_X",    "And_X",     "OR_X",      "XOR_X",  "Not_X",   "OpAcc",
                                      "Command2",  "AutoClrX", "AccRecall", "AboutPB",   "ABase",  "Acc"};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            w.key(Qt::Key_Tab);
            visited << w.focused()->objectName();
        }
        QCOMPARE(visited, expected);
        QVERIFY(answerer.seen.isEmpty());
    }

    void tabStopFollowsTheSelectedBase() {
        OPEN_FORM(w);
        w.click("Option3_3");
        QVERIFY(w.get<QRadioButton>("Option3_3")->isChecked());
        // Focus is placed directly so that one Tab tests one step: Option3_3 is reached at its own
        // place after AboutPB, and the unselected Option3_0 after ModMath is passed over.
        w.get("AboutPB")->setFocus(Qt::TabFocusReason);
        w.key(Qt::Key_Tab);
        QCOMPARE(w.focused()->objectName(), QString("Option3_3"));
        w.get("ModMath")->setFocus(Qt::TabFocusReason);
        w.key(Qt::Key_Tab);
        QCOMPARE(w.focused()->objectName(), QString("Plus_X"));
    }
};

QTEST_MAIN(WindowStartupTest)
#include "window_startup_test.moc"
