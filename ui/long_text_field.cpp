#include "long_text_field.hpp"

#if KELVARA_QT_PRIVATE
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtMath>
#include <utility>
// QLineEdit keeps its scroll position, cursor blink and line control here.
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

namespace ui {

namespace {

// QLineEditPrivate's margins around the line (not exported from Qt).
constexpr int kVerticalMargin = 1;
constexpr int kHorizontalMargin = 2;

bool needsBidi(char32_t code) {
    switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return false;
    }
}

bool anyNeedsBidi(const QString& text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (needsBidi(code)) return true;
    }
    return false;
}

// Whether the characters [from, to) are one glyph run: QTextLine gives one
// run for each script item and font.
bool oneRun(const QTextLine& line, int from, int to) { return line.glyphRuns(from, to - from).size() == 1; }

// The characters [first, last), within [from, to), of the script items that
// hold the selection [start, end): QTextLayout draws a selection's glyphs item
// by item, so a glyph of the same item beside the selection may reach into it,
// one of another item not. An item is taken as far as it is one run (a font
// change inside an item ends it here too).
std::pair<int, int> itemsHolding(const QTextLine& line, int from, int to, int start, int end) {
    int first = qMax(from, start);
    int last = qMin(to, end);
    if (first >= last) return {first, last};
    if (start > from) {
        int lo = from;  // the answer lies in [lo, first]
        while (lo < first) {
            const int mid = lo + (first - lo) / 2;
            if (oneRun(line, mid, start + 1))
                first = mid;
            else
                lo = mid + 1;
        }
    }
    if (end < to) {
        int hi = to;  // the answer lies in [last, hi]
        while (last < hi) {
            const int mid = last + (hi - last + 1) / 2;
            if (oneRun(line, end - 1, mid))
                last = mid;
            else
                hi = mid - 1;
        }
    }
    return {first, last};
}

// Draws the glyphs of characters [from, to) of the line, and nothing else.
void drawGlyphs(QPainter& p, const QTextLayout& layout, QPointF origin, int from, int to) {
    if (from >= to) return;
    for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) p.drawGlyphRun(origin, run);
}

// The cursor is the line control's to draw: only it knows whether the blink
// shows it and whether an input method has hidden it.
void drawCursor(QPainter& p, QWidgetLineControl* control, QPoint topLeft, const QRect& clip, int cursorFlag) {
    if (cursorFlag) control->draw(&p, topLeft, clip, cursorFlag);
}

// The top of a line `height` high, aligned vertically in r as QLineEdit
// aligns it.
int lineTop(Qt::Alignment va, const QRect& r, int height) {
    switch (va & Qt::AlignVertical_Mask) {
        case Qt::AlignBottom:
            return r.y() + r.height() - height - kVerticalMargin;
        case Qt::AlignTop:
            return r.y() + kVerticalMargin;
        default:
            return r.y() + (r.height() - height + 1) / 2;
    }
}

// The indent from the start of the line to the left edge of lineRect: the
// text is aligned when it fits, and otherwise scrolled just enough to keep the
// cursor in view.
int indent(QWidgetLineControl* control, Qt::Alignment va, const QRect& lineRect, int hscroll) {
    const int cix = qRound(control->cursorToX());
    const int widthUsed = qRound(control->naturalTextWidth()) + 1;
    if (widthUsed <= lineRect.width()) {
        switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
            case Qt::AlignRight:
                return widthUsed - lineRect.width() + 1;
            case Qt::AlignHCenter:
                return (widthUsed - lineRect.width()) / 2;
            default:
                return 0;
        }
    }
    if (cix - hscroll >= lineRect.width()) return cix - lineRect.width() + 1;
    if (cix - hscroll < 0 && hscroll < widthUsed) return cix;
    if (widthUsed - hscroll < lineRect.width()) return widthUsed - lineRect.width() + 1;
    return qMax(0, hscroll);
}

// Right-to-left runs reorder the line, so the whole line is drawn, as
// QLineEdit draws it.
void drawWholeLine(QPainter& p, const QTextLayout& layout, QPoint topLeft, const QRect& r, const QLineEdit& field) {
    QList<QTextLayout::FormatRange> selections;
    if (field.hasSelectedText()) {
        QTextLayout::FormatRange selection;
        selection.start = field.selectionStart();
        selection.length = field.selectionEnd() - field.selectionStart();
        selection.format.setBackground(field.palette().brush(QPalette::Highlight));
        selection.format.setForeground(field.palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    layout.draw(&p, topLeft, selections, r);
}

// The selection's band of the line, in the widget, within the clip.
QPainterPath selectionBand(const QTextLine& line, QPointF origin, const QRectF& clip, int start, int end) {
    QRectF lineBox = line.naturalTextRect().translated(origin);
    lineBox.setBottom(qCeil(lineBox.bottom()));
    lineBox = lineBox.intersected(clip);
    const qreal x1 = origin.x() + line.cursorToX(start);
    const qreal x2 = origin.x() + line.cursorToX(end);
    QPainterPath band;
    band.addRect(lineBox.intersected(QRectF(x1, origin.y() + line.y(), x2 - x1, line.height())).toAlignedRect());
    return band;
}

// The selection is one band, drawn as QTextLayout::draw draws it: its
// background, the glyphs inside it in the highlighted text colour (whole
// script items, as far as they show), the glyphs outside it in the text
// colour.
void drawSelected(QPainter& p, const QTextLayout& layout, QPointF origin, const QRect& r, int from, int to,
                  const QLineEdit& field) {
    const QTextLine line = layout.lineAt(0);
    const QPalette pal = field.palette();
    const QRectF clip(r);
    const int start = field.selectionStart();
    const int end = field.selectionEnd();
    const QPainterPath band = selectionBand(line, origin, clip, start, end);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(pal.brush(QPalette::Highlight));
    p.drawPath(band);
    p.restore();

    const auto [first, last] = itemsHolding(line, from, to, start, end);
    p.save();
    p.setClipPath(band, Qt::IntersectClip);
    p.setPen(pal.brush(QPalette::HighlightedText).color());
    drawGlyphs(p, layout, origin, first, last);
    p.restore();

    QRectF outside = layout.boundingRect().translated(origin);
    outside.setRight(qMax(outside.right(), clip.right()));  // open to the right, as far as the clip
    QPainterPath rest;
    rest.addRect(outside.intersected(clip));
    rest -= band;
    p.save();
    p.setClipPath(rest, Qt::IntersectClip);
    drawGlyphs(p, layout, origin, from, to);
    p.restore();
}

// Differs from QLineEdit: only the characters from a field's width left of the
// visible part to a field's width right of it are drawn (the margin takes in
// glyphs that reach beyond their advance). In a line of one direction,
// character order is visual order.
void drawVisiblePart(QPainter& p, const QTextLayout& layout, QPoint topLeft, const QRect& r, const QLineEdit& field) {
    const QTextLine line = layout.lineAt(0);
    const QPointF origin(topLeft);
    const qreal reach = r.width();
    const int from = line.xToCursor(r.left() - origin.x() - reach);
    const int to = line.xToCursor(r.right() + 1 - origin.x() + reach);
    if (field.hasSelectedText()) {
        drawSelected(p, layout, origin, r, from, to, field);
    } else {
        drawGlyphs(p, layout, origin, from, to);
    }
}

}  // namespace

bool LongTextField::paintsItself(const QString& text) const {
    const auto* d = static_cast<const QLineEditPrivate*>(d_ptr.data());
    return text.size() >= kLongText && d->control->preeditAreaText().isEmpty() && echoMode() == QLineEdit::Normal &&
           inputMask().isEmpty() && actions().isEmpty() && !isClearButtonEnabled() &&
           !style()->inherits("QStyleSheetStyle");
}

void LongTextField::measure(const QString& text) {
    const bool sameText =
        text.size() == measuredText_.size() && (text.constData() == measuredText_.constData() || text == measuredText_);
    if (sameText && font() == measuredFont_) return;
    measuredText_ = text;
    measuredFont_ = font();
    measuredHeight_ = fontMetrics().boundingRect(text).height();
    measuredBidi_ = anyNeedsBidi(text);
}

// QLineEdit's scroll position for the contents rectangle r, kept where
// QLineEdit keeps it, and the top left of the line's layout that it gives.
QPoint LongTextField::scrollFor(const QRect& r) {
    auto* d = static_cast<QLineEditPrivate*>(d_ptr.data());
    QWidgetLineControl* control = d->control;
    const QFontMetrics fm = fontMetrics();
    const int fmHeight = qMax(measuredHeight_, fm.height());
    const Qt::Alignment va = QStyle::visualAlignment(control->layoutDirection(), QFlag(d->alignment));
    d->vscroll = lineTop(va, r, fmHeight);
    const QRect lineRect(r.x() + kHorizontalMargin, d->vscroll, r.width() - 2 * kHorizontalMargin, fmHeight);
    d->hscroll = indent(control, va, lineRect, d->hscroll);
    // The baseline stays where it is when the text mixes scripts; QLineEdit's
    // cursor rectangle uses the same offset.
    return lineRect.topLeft() - QPoint(d->hscroll, control->ascent() - fm.ascent());
}

// The steps and the scroll rule are QLineEdit::paintEvent's; what differs is
// marked.
void LongTextField::paintEvent(QPaintEvent* event) {
    auto* d = static_cast<QLineEditPrivate*>(d_ptr.data());
    QWidgetLineControl* control = d->control;
    const QString text = this->text();
    if (!paintsItself(text)) {
        measuredText_.clear();  // keeps no copy of a long text the field no longer shows
        QLineEdit::paintEvent(event);
        return;
    }

    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());  // no side widgets: these are all the margins
    p.setClipRect(r);

    measure(text);  // differs: the whole text's bounding box once per text, not once per paint
    const QPoint topLeft = scrollFor(r);

    p.setPen(palette().text().color());
    control->setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    const int cursorFlag = d->cursorVisible && !isReadOnly() ? QWidgetLineControl::DrawCursor : 0;

    const QTextLayout& layout = *control->textLayout();
    if (measuredBidi_ || control->layoutDirection() != Qt::LeftToRight) {
        drawWholeLine(p, layout, topLeft, r, *this);
    } else {
        drawVisiblePart(p, layout, topLeft, r, *this);
    }
    drawCursor(p, control, topLeft, r, cursorFlag);
}

}  // namespace ui

#endif
