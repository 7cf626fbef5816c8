/*
 * Narrows caption fonts one percent at a time until the measured text fits. fitControls records
 * the font of each label and button as its design, and fitting starts again from that design, not
 * from the narrowed font on show, so repeated fits do not add up and a caption can widen again.
 * Font, style and screen changes lead back to fit, or to fitPair for two labels that share a
 * place. Pairs need recorded designs, so keepApart has to follow fitControls.
 */
#include "fit_caption.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int kNarrowestStretch = 70;  // percent; narrower is hard to read
constexpr double kLeastGap = 4;        // px between two captions that share a place

QString captionOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return QString();
}

// Width of the box in which the control's style draws the caption: beside a
// check mark, inside a button's frame.
int roomOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->contentsRect().width();
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button) return 0;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Buttons that are neither check boxes nor radio buttons are measured as push buttons.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<QRadioButton*>(button)) {
        element = QStyle::SE_RadioButtonContents;
    }
    return button->style()->subElementRect(element, &option, button).width();
}

// Every candidate font is measured, never extrapolated: advances are not
// proportional to the stretch (hinting, a condensed face standing in).
double neededWidth(const QString& caption, const QFont& font, const QWidget* control) {
    return captionWidth(caption, font, control->devicePixelRatioF());
}

QFont stretched(QFont font, int stretch) {
    // At 100 the design comes back untouched, with any stretch of its own; below 100 the value
    // replaces that stretch and is not multiplied with it.
    if (stretch < 100) font.setStretch(stretch);
    return font;
}

}  // namespace

double captionWidth(const QString& caption, const QFont& font, qreal ratio) {
    // The canvas only lends the painter a device with the right pixel ratio; nothing is drawn on
    // it, so its size does not matter.
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    QPainter painter(&canvas);
    painter.setFont(font);
    const QRectF line = painter.boundingRect(QRectF(0, 0, 1e6, 1e3), Qt::AlignLeft | Qt::AlignTop, caption);
    const QRectF ink = QFontMetricsF(painter.font(), &canvas).boundingRect(caption);
    // With a line ending at 50 and ink from -1 to 52, the width is 52 + 1 = 53. Ink starting right
    // of 0 takes nothing off.
    return std::max(line.right(), ink.right()) - std::min(0.0, ink.left());
}

CaptionFitter::CaptionFitter(QWidget* window) : window_(window) {}

void CaptionFitter::fitControls() {
    window_->installEventFilter(this);
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
        designs_.insert(control, control->font());
        control->installEventFilter(this);
        // The pointer serves only as a key here, so no entry outlives its control.
        connect(control, &QObject::destroyed, this, [this, control] { designs_.remove(control); });
    }
    fitAll();
}

void CaptionFitter::keepApart(QLabel* caption, QLabel* indicator) {
    if (!designs_.contains(caption) || !designs_.contains(indicator)) return;
    // The indicator's geometry is recorded before fitPair first moves it; later fits work from
    // this place, not from the box as last set.
    pairs_.push_back(Pair{caption, indicator, indicator->geometry()});
    fitPair(pairs_.back());
}

void CaptionFitter::fitAll() {
    for (auto it = designs_.cbegin(); it != designs_.cend(); ++it) {
        // Paired labels are left out: fitting one alone would undo the stretch it shares with the
        // other.
        if (!pairOf(it.key())) fit(it.key());
    }
    for (const Pair& pair : pairs_) fitPair(pair);
}

// The window's QWindow exists once it is shown (and is made anew if the
// window is made native again), so the screen is followed from then on.
void CaptionFitter::followScreen() {
    if (QWindow* handle = window_->windowHandle()) {
        // Each Show comes through here, and the unique connection keeps fitAll from running
        // several times per screen change.
        connect(handle, &QWindow::screenChanged, this, &CaptionFitter::fitAll, Qt::UniqueConnection);
    }
}

bool CaptionFitter::eventFilter(QObject* object, QEvent* event) {
    if (object == window_) {
        if (event->type() == QEvent::Show) followScreen();
        return false;
    }
    auto* control = static_cast<QWidget*>(object);
    if (!designs_.contains(control)) return false;
    if (event->type() == QEvent::FontChange && !applying_) {
        // A font set from outside is the new design; the stretch stays ours.
        QFont design = control->font();
        // Code that copies the control's font, changes the size and sets it back may carry along a
        // stretch narrowed here, say 85; the old design's stretch takes its place.
        design.setStretch(designs_.value(control).stretch());
        designs_.insert(control, design);
        refit(control);
    } else if (event->type() == QEvent::StyleChange) {
        refit(control);
    }
    return false;
}

// The result points into pairs_ and holds only until another pair is added.
const CaptionFitter::Pair* CaptionFitter::pairOf(const QWidget* control) const {
    for (const Pair& pair : pairs_) {
        if (pair.caption == control || pair.indicator == control) return &pair;
    }
    return nullptr;
}

void CaptionFitter::refit(QWidget* control) {
    if (const Pair* pair = pairOf(control)) {
        fitPair(*pair);
    } else {
        fit(control);
    }
}

void CaptionFitter::apply(QWidget* control, const QFont& font) {
    if (control->font() == font) return;
    // setFont delivers FontChange to eventFilter before it returns. The flag keeps the narrowed
    // font from being stored as a design, and designs_ from being changed while fitAll iterates
    // over it.
    applying_ = true;
    control->setFont(font);
    applying_ = false;
}

// The widest version of the control's font in which its caption fits.
void CaptionFitter::fit(QWidget* control) {
    const QFont design = designs_.value(control);
    const QString caption = captionOf(control);
    const int room = roomOf(control);
    int stretch = 100;
    // The loop stops at the narrowest stretch even if the caption is still too wide; an empty
    // caption stays at 100.
    while (stretch > kNarrowestStretch && !caption.isEmpty() &&
           neededWidth(caption, stretched(design, stretch), control) > room) {
        --stretch;
    }
    apply(control, stretched(design, stretch));
}

// The widest stretch at which both of the pair fit, and where the caption's
// text then ends, gap included.
int CaptionFitter::pairStretch(const Pair& pair, double* captionEnd) const {
    const QString caption = pair.caption->text();
    const QString indicator = pair.indicator->text();
    const double left = pair.caption->x() + pair.caption->contentsRect().left();
    // One past the last pixel: a place at x 200, 50 wide, ends at 250, while QRect::right() gives
    // 249.
    const double right = pair.place.x() + pair.place.width();
    const int captionRoom = roomOf(pair.caption);
    for (int stretch = 100;; --stretch) {
        const QFont captionFont = stretched(designs_.value(pair.caption), stretch);
        const QFont indicatorFont = stretched(designs_.value(pair.indicator), stretch);
        const double captionSpan = neededWidth(caption, captionFont, pair.caption);
        const double gap = std::max(kLeastGap, QFontMetricsF(captionFont, pair.caption).horizontalAdvance(' '));
        *captionEnd = left + captionSpan + gap;
        const double indicatorSpan = neededWidth(indicator, indicatorFont, pair.indicator);
        // With left 10, a caption of 100, a gap of 4 and an indicator of 60, the pair ends at 174
        // and fits a right edge of 180. The narrowest stretch is returned whether or not it fits,
        // with captionEnd already set for it.
        if (stretch == kNarrowestStretch || (captionSpan <= captionRoom && *captionEnd + indicatorSpan <= right))
            return stretch;
    }
}

void CaptionFitter::fitPair(const Pair& pair) {
    double captionEnd = 0;
    const int stretch = pairStretch(pair, &captionEnd);
    apply(pair.caption, stretched(designs_.value(pair.caption), stretch));
    apply(pair.indicator, stretched(designs_.value(pair.indicator), stretch));
    // Rounding up keeps the box out of the gap, and the clamp leaves it at least 1 px wide. For a
    // place at x 200, 50 wide, a caption end of 213.2 starts the box at 214 with width 36, its
    // right edge unmoved.
    const int start = std::clamp(static_cast<int>(std::ceil(captionEnd)), pair.place.left(), pair.place.right());
    pair.indicator->setGeometry(start, pair.place.y(), pair.place.x() + pair.place.width() - start,
                                pair.place.height());
}

}  // namespace ui
