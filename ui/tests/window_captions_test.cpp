// Every caption drawn whole, in the font the control really uses, at the
// screen's device pixel ratio: CTest runs this test once per scale factor.
#include <QCheckBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWindow>
#include <cmath>
#include <memory>

#include "fit_caption.hpp"
#include "geometry.hpp"
#include "window_harness.hpp"

namespace {

// Where the style draws the caption, in the control's coordinates.
QRect captionBox(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->contentsRect();
    auto* button = qobject_cast<QAbstractButton*>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(button)) element = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

// How the control's style aligns the caption in its box.
int captionFlags(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->alignment();
    if (qobject_cast<QPushButton*>(control)) return Qt::AlignCenter | Qt::TextShowMnemonic;
    return Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
}

// Draws the caption as the control's style does, where the window draws it
// (at a fractional ratio, glyphs snap to device pixels by their position),
// once clipped to its box and once not: where the two differ, ink was cut
// off. This looks at pixels, not at the measure the window fits with.
bool inkIsCut(QWidget* control, const QString& caption, double ratio) {
    const QRect box = captionBox(control).translated(control->mapTo(control->window(), QPoint(0, 0)));
    const int spill = 40;  // whole device pixels at every ratio tested
    auto draw = [&](int extraFlags) {
        QImage image((control->window()->size() + QSize(2 * spill, 2 * spill)) * ratio,
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(spill, spill);
        painter.setFont(control->font());
        control->style()->drawItemText(&painter, box, captionFlags(control) | extraFlags, control->palette(), true,
                                       caption, QPalette::WindowText);
        return image;
    };
    return draw(0) != draw(Qt::TextDontClip);
}

QString captionOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    return qobject_cast<QAbstractButton*>(control)->text();
}

QList<QWidget*> captionedControls(ui::Form1& form) {
    QList<QWidget*> controls;
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) controls << control;
    }
    return controls;
}

// The caption's left and right ends in the window, as the label's alignment
// places them.
QRectF textRect(QLabel* label, double ratio) {
    const QRect box = label->contentsRect().translated(label->pos());
    const double width = ui::captionWidth(label->text(), label->font(), ratio);
    const double left = (label->alignment() & Qt::AlignRight) ? box.right() + 1 - width : box.left();
    return QRectF(left, box.top(), width, box.height());
}

}  // namespace

class WindowCaptionsTest : public QObject {
    Q_OBJECT

 private slots:
    // Returns the captions that do not fit, with what they need and have:
    // measured wider than their box, or drawn with ink cut off.
    static QStringList cutCaptions(ui::Form1& form) {
        const double ratio = form.devicePixelRatioF();
        QStringList cut;
        for (QWidget* control : captionedControls(form)) {
            const QString caption = captionOf(control);
            if (caption.isEmpty()) continue;
            const double needed = ui::captionWidth(caption, control->font(), ratio);
            const QRect box = captionBox(control);
            const bool inkCut = inkIsCut(control, caption, ratio);
            if (needed > box.width() || inkCut) {
                cut << QString("%1 \"%2\" needs %3 px, has %4%5 (%6, stretch %7)")
                           .arg(control->objectName(), caption)
                           .arg(needed)
                           .arg(box.width())
                           .arg(inkCut ? ", ink cut" : "")
                           .arg(QFontInfo(control->font()).family())
                           .arg(control->font().stretch());
            }
        }
        return cut;
    }

    // The runs meant to have only the core fonts really have only those.
    void initTestCase() {
        if (!qEnvironmentVariableIsSet("KELVARA_CORE_FONTS_ONLY")) return;
        const QStringList families = QFontDatabase::families();
        QVERIFY2(families.contains("DejaVu Sans"), qPrintable(families.join(", ")));
        QVERIFY2(!QFontDatabase::styles("DejaVu Sans").contains("Condensed"),
                 qPrintable(QFontDatabase::styles("DejaVu Sans").join(", ")));
    }

    // A window moved to another screen fits its captions again there. A
    // caption lengthened while it stays put (a text change alone fits
    // nothing) must fit once the window has moved. CTest runs this with two
    // offscreen screens of ratios 1 and 2 (two_screens.json); with one screen
    // it is skipped.
    void captionsFollowTheScreen() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2) QSKIP("one screen: nowhere to move the window");
        OPEN_FORM(w);
        auto* label = w.get<QLabel>("Label2");
        const int room = label->contentsRect().width();
        QString caption = label->text();
        while (ui::captionWidth(caption, label->font(), w.form().devicePixelRatioF()) <= room) caption += 'x';
        label->setText(caption);
        const QScreen* from = w.form().windowHandle()->screen();
        QScreen* to = screens[0] == from ? screens[1] : screens[0];
        w.form().move(to->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(w.form().windowHandle()->screen(), to);
        // Qt 6.4's offscreen windows take the new screen's ratio; Qt 6.8's keep 1.
        // Either way the move alone must fit the caption again.
        qInfo("ratio on the new screen %g, the window's %g", to->devicePixelRatio(), w.form().devicePixelRatioF());
        QVERIFY2(ui::captionWidth(caption, label->font(), w.form().devicePixelRatioF()) <= room,
                 qPrintable(QString("stretch %1").arg(label->font().stretch())));
    }

    void everyCaptionFitsItsBox() {
        OPEN_FORM(w);
        qInfo("device pixel ratio %g", w.form().devicePixelRatioF());
        QVERIFY(captionedControls(w.form()).size() >= 30);
        const QStringList cut = cutCaptions(w.form());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // Another style draws check marks and frames of other sizes.
    void everyCaptionFitsAfterAStyleChange() {
        OPEN_FORM(w);
        std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
        QVERIFY(windows);
        for (QWidget* control : captionedControls(w.form())) control->setStyle(windows.get());
        const QStringList cut = cutCaptions(w.form());
        for (QWidget* control : captionedControls(w.form())) control->setStyle(nullptr);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // A narrowed caption is narrowed no more than it must be: one step wider
    // would not fit. A caption that fits as designed keeps its full width. The
    // two captions that share a place are narrowed together (tested below).
    void narrowingIsTheLeastThatFits() {
        OPEN_FORM(w);
        const double ratio = w.form().devicePixelRatioF();
        QStringList tooNarrow;
        for (QWidget* control : captionedControls(w.form())) {
            const QString caption = captionOf(control);
            const int stretch = control->font().stretch();
            if (caption.isEmpty() || stretch == QFont::AnyStretch || stretch >= 100) continue;
            if (control->objectName() == "Label3" || control->objectName() == "OverFlowed") continue;
            QFont wider = control->font();
            wider.setStretch(stretch + 1);
            if (ui::captionWidth(caption, wider, ratio) <= captionBox(control).width())
                tooNarrow << control->objectName();
        }
        QVERIFY2(tooNarrow.isEmpty(), qPrintable(tooNarrow.join(", ")));
    }

    // A changed font is fitted again.
    void refitsWhenTheFontChanges() {
        OPEN_FORM(w);
        QLabel* label = w.get<QLabel>("Label5");
        QFont bigger = label->font();
        bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
        label->setFont(bigger);
        const double needed = ui::captionWidth(label->text(), label->font(), w.form().devicePixelRatioF());
        QVERIFY(label->font().stretch() < 100);
        QVERIFY(needed <= label->contentsRect().width());
    }

    // "Over Flowed" stands beside the end of "Running Accumulator :", both
    // whole, with a gap between them, in its own place and colour.
    void overflowIndicatorLeavesTheCaptionBesideItWhole() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Acc", "100");
        w.typeInto("Xval", "7");
        w.click("Mod_X");
        auto* indicator = w.get<QLabel>("OverFlowed");
        auto* caption = w.get<QLabel>("Label3");
        QVERIFY(indicator->isVisible());
        const double ratio = w.form().devicePixelRatioF();
        const QRectF left = textRect(caption, ratio);
        const QRectF right = textRect(indicator, ratio);
        QVERIFY2(right.left() - left.right() >= 3,
                 qPrintable(QString("text ends at %1, indicator starts at %2").arg(left.right()).arg(right.left())));
        const QRect place = ui::placeOf(ui::specOf("OverFlowed").place);
        QVERIFY(place.contains(indicator->geometry()));
        QVERIFY(right.left() >= place.left() && right.right() <= place.right() + 1);
        QCOMPARE(indicator->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(indicator->font().stretch(), caption->font().stretch());
    }
};

QTEST_MAIN(WindowCaptionsTest)
#include "window_captions_test.moc"
