// The layout has fixed sizes made for narrow bitmap faces; the faces that
// stand in for them are often wider (Debian's DejaVu Sans, say). A caption that would be cut off is drawn in
// a narrower version of its own font instead, narrowed no more than it must be
// to fit where its control's style draws it. Needed wherever MS Sans Serif is
// not installed; window_captions_test (under core_fonts.conf, with DejaVu
// alone) shows which captions would be cut off without it.
#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QRect>
#include <vector>

class QLabel;
class QString;
class QWidget;

namespace ui {

// Width the caption takes when drawn in `font` at device pixel ratio `ratio`:
// the line as QPainter::drawText lays it out (which counts a last glyph's ink
// past its advance), widened by any ink beyond the line at either end. The
// fitter and the window's tests measure with this alone, so they agree.
double captionWidth(const QString& caption, const QFont& font, qreal ratio);

// Owns the fonts the controls were given and keeps every caption fitted: a
// control again whenever its font or style changes, and all of them when the
// window moves to another screen.
class CaptionFitter : public QObject {
    Q_OBJECT

 public:
    explicit CaptionFitter(QWidget* window);

    // Takes in every label and button of the window, as they are now, and
    // fits them.
    void fitControls();

    // `indicator` (right-aligned) shares its place with the end of `caption`
    // (left-aligned). Both are narrowed alike until the whole of both fits with
    // a visible gap between them; the indicator's box then starts after the
    // gap, within its own place. Call after fitControls.
    void keepApart(QLabel* caption, QLabel* indicator);

    void fitAll();

 protected:
    bool eventFilter(QObject* object, QEvent* event) override;

 private:
    struct Pair {
        QLabel* caption;
        QLabel* indicator;
        QRect place;  // the indicator's own place, which it never leaves
    };

    const Pair* pairOf(const QWidget* control) const;
    void followScreen();
    void refit(QWidget* control);
    void apply(QWidget* control, const QFont& font);
    void fit(QWidget* control);
    int pairStretch(const Pair& pair, double* captionEnd) const;
    void fitPair(const Pair& pair);

    QWidget* window_;
    QHash<QWidget*, QFont> designs_;
    std::vector<Pair> pairs_;
    bool applying_ = false;
};

}  // namespace ui
