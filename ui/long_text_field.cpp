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

bool NeedsBidi(char32_t code) {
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

bool AnyNeedsBidi(const QString& text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (NeedsBidi(code)) return true;
    }
    return false;
}

// Whether the characters [from, to) are one glyph run: QTextLine gives one
// run for each script item and font.
bool OneRun(const QTextLine& line, int from, int to) { return line.glyphRuns(from, to - from).size() == 1; }

// The characters [first, last), within [from, to), of the script items that
// hold the selection [start, end): QTextLayout draws a selection's glyphs item
// by item, so a glyph of the same item beside the selection may reach into it,
// one of another item not. An item is taken as far as it is one run (a font
// change inside an item ends it here too).
std::pair<int, int> ItemsHolding(const QTextLine& line, int from, int to, int start, int end) {
    int first = qMax(from, start);
    int last = qMin(to, end);
    if (first >= last) return {first, last};
    if (start > from) {
        int lo = from;  // the answer lies in [lo, first]
        while (lo < first) {
            const int mid = lo + (first - lo) / 2;
            if (OneRun(line, mid, start + 1))
                first = mid;
            else
                lo = mid + 1;
        }
    }
    if (end < to) {
        int hi = to;  // the answer lies in [last, hi]
        while (last < hi) {
            const int mid = last + (hi - last + 1) / 2;
            if (OneRun(line, end - 1, mid))
                last = mid;
            else
                hi = mid - 1;
        }
    }
    return {first, last};
}

// Draws the glyphs of characters [from, to) of the line, and nothing else.
void DrawGlyphs(QPainter& p, const QTextLayout& layout, QPointF origin, int from, int to) {
    if (from >= to) return;
    for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) p.drawGlyphRun(origin, run);
}

// The cursor is the line control's to draw: only it knows whether the blink
// shows it and whether an input method has hidden it.
void DrawCursor(QPainter& p, QWidgetLineControl* control, QPoint topLeft, const QRect& clip, int cursorFlag) {
    if (cursorFlag) control->draw(&p, topLeft, clip, cursorFlag);
}

}  // namespace

bool LongTextField::PaintsItself(const QString& text) const {
    const auto* d = static_cast<const QLineEditPrivate*>(d_ptr.data());
    return text.size() >= kLongText && d->control->preeditAreaText().isEmpty() && echoMode() == QLineEdit::Normal &&
           inputMask().isEmpty() && actions().isEmpty() && !isClearButtonEnabled() &&
           !style()->inherits("QStyleSheetStyle");
}

void LongTextField::Measure(const QString& text) {
    const bool sameText =
        text.size() == measuredText_.size() && (text.constData() == measuredText_.constData() || text == measuredText_);
    if (sameText && font() == measuredFont_) return;
    measuredText_ = text;
    measuredFont_ = font();
    measuredHeight_ = fontMetrics().boundingRect(text).height();
    measuredBidi_ = AnyNeedsBidi(text);
}

// The steps and the scroll rule are QLineEdit::paintEvent's; what differs is
// marked.
void LongTextField::paintEvent(QPaintEvent* event) {
    auto* d = static_cast<QLineEditPrivate*>(d_ptr.data());
    QWidgetLineControl* control = d->control;
    const QString text = this->text();
    if (!PaintsItself(text)) {
        measuredText_.clear();  // keeps no copy of a long text the field no longer shows
        QLineEdit::paintEvent(event);
        return;
    }

    QPainter p(this);
    const QPalette pal = palette();
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());  // no side widgets: these are all the margins
    p.setClipRect(r);

    const QFontMetrics fm = fontMetrics();
    Measure(text);  // differs: the whole text's bounding box once per text, not once per paint
    const int fmHeight = qMax(measuredHeight_, fm.height());

    const Qt::LayoutDirection direction = control->layoutDirection();
    const Qt::Alignment va = QStyle::visualAlignment(direction, QFlag(d->alignment));
    switch (va & Qt::AlignVertical_Mask) {
        case Qt::AlignBottom:
            d->vscroll = r.y() + r.height() - fmHeight - kVerticalMargin;
            break;
        case Qt::AlignTop:
            d->vscroll = r.y() + kVerticalMargin;
            break;
        default:
            d->vscroll = r.y() + (r.height() - fmHeight + 1) / 2;
            break;
    }
    const QRect lineRect(r.x() + kHorizontalMargin, d->vscroll, r.width() - 2 * kHorizontalMargin, fmHeight);

    // hscroll is the indent from the start of the line to the left edge of
    // lineRect: the text is aligned when it fits, and otherwise scrolled just
    // enough to keep the cursor in view.
    const int cix = qRound(control->cursorToX());
    const int widthUsed = qRound(control->naturalTextWidth()) + 1;
    if (widthUsed <= lineRect.width()) {
        switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
            case Qt::AlignRight:
                d->hscroll = widthUsed - lineRect.width() + 1;
                break;
            case Qt::AlignHCenter:
                d->hscroll = (widthUsed - lineRect.width()) / 2;
                break;
            default:
                d->hscroll = 0;
                break;
        }
    } else if (cix - d->hscroll >= lineRect.width()) {
        d->hscroll = cix - lineRect.width() + 1;
    } else if (cix - d->hscroll < 0 && d->hscroll < widthUsed) {
        d->hscroll = cix;
    } else if (widthUsed - d->hscroll < lineRect.width()) {
        d->hscroll = widthUsed - lineRect.width() + 1;
    } else {
        d->hscroll = qMax(0, d->hscroll);
    }
    // The baseline stays where it is when the text mixes scripts; QLineEdit's
    // cursor rectangle uses the same offset.
    const QPoint topLeft = lineRect.topLeft() - QPoint(d->hscroll, control->ascent() - fm.ascent());

    p.setPen(pal.text().color());
    const bool selected = hasSelectedText();
    control->setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    const int cursorFlag = d->cursorVisible && !isReadOnly() ? QWidgetLineControl::DrawCursor : 0;

    const QTextLayout& layout = *control->textLayout();
    const int start = selectionStart();
    const int end = selectionEnd();
    if (measuredBidi_ || direction != Qt::LeftToRight) {
        // Right-to-left runs reorder the line, so the whole line is drawn, as
        // QLineEdit draws it.
        QList<QTextLayout::FormatRange> selections;
        if (selected) {
            QTextLayout::FormatRange selection;
            selection.start = start;
            selection.length = end - start;
            selection.format.setBackground(pal.brush(QPalette::Highlight));
            selection.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections.append(selection);
        }
        layout.draw(&p, topLeft, selections, r);
        DrawCursor(p, control, topLeft, r, cursorFlag);
        return;
    }

    // Differs: only the characters from a field's width left of the visible
    // part to a field's width right of it are drawn (the margin takes in glyphs
    // that reach beyond their advance). In a line of one direction, character
    // order is visual order, and the selection is one band, drawn as
    // QTextLayout::draw draws it: its background, the glyphs inside it in the
    // highlighted text colour (whole script items, as far as they show), the
    // glyphs outside it in the text colour.
    const QTextLine line = layout.lineAt(0);
    const QPointF origin(topLeft);
    const qreal reach = r.width();
    const int from = line.xToCursor(r.left() - origin.x() - reach);
    const int to = line.xToCursor(r.right() + 1 - origin.x() + reach);
    if (!selected) {
        DrawGlyphs(p, layout, origin, from, to);
    } else {
        const QRectF clip(r);
        QRectF lineBox = line.naturalTextRect().translated(origin);
        lineBox.setBottom(qCeil(lineBox.bottom()));
        lineBox = lineBox.intersected(clip);
        const qreal x1 = origin.x() + line.cursorToX(start);
        const qreal x2 = origin.x() + line.cursorToX(end);
        QPainterPath band;
        band.addRect(lineBox.intersected(QRectF(x1, origin.y() + line.y(), x2 - x1, line.height())).toAlignedRect());
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(pal.brush(QPalette::Highlight));
        p.drawPath(band);
        p.restore();

        const auto [first, last] = ItemsHolding(line, from, to, start, end);
        p.save();
        p.setClipPath(band, Qt::IntersectClip);
        p.setPen(pal.brush(QPalette::HighlightedText).color());
        DrawGlyphs(p, layout, origin, first, last);
        p.restore();

        QRectF outside = layout.boundingRect().translated(origin);
        outside.setRight(qMax(outside.right(), clip.right()));  // open to the right, as far as the clip
        QPainterPath rest;
        rest.addRect(outside.intersected(clip));
        rest -= band;
        p.save();
        p.setClipPath(rest, Qt::IntersectClip);
        DrawGlyphs(p, layout, origin, from, to);
        p.restore();
    }
    DrawCursor(p, control, topLeft, r, cursorFlag);
}

}  // namespace ui

#endif
