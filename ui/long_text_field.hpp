// A one-line text field for texts of any length. It is a QLineEdit in all it
// does; only its painting of long texts differs. Qt 6.4's own paint costs time
// in proportion to the whole text on every paint, however little of it shows:
// it measures the bounding box of the whole text afresh (itemizing and shaping
// all of it, nothing cached) and draws every glyph of the line. For a million
// digits that is about 140 ms a paint, and "+ x" paints X twice. Here the
// bounding box is measured once per text and, for text without right-to-left
// characters, only the glyphs around the visible part are drawn. The scroll
// position is QLineEdit's own, kept by the same rule, so mouse clicks, the
// cursor rectangle and input methods agree with the picture. That scroll
// position is private to Qt, so builds without KELVARA_QT_PRIVATE leave all
// painting to QLineEdit. Needed while Qt's own paint (Qt 6.4's, measured)
// takes time that grows with the whole text: compare kelvara_window_timing's
// million-digit figures in an ordinary build and in the plain preset.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QString>

namespace ui {

class LongTextField : public QLineEdit {
 public:
    explicit LongTextField(QWidget* parent = nullptr) : QLineEdit(parent) {}

    // Shorter texts are painted by QLineEdit itself.
    static constexpr int kLongText = 4096;
    // Whether this build paints long texts itself.
    static constexpr bool kPaintsLongTexts = KELVARA_QT_PRIVATE;

#if KELVARA_QT_PRIVATE
 protected:
    void paintEvent(QPaintEvent* event) override;

 private:
    bool paintsItself(const QString& text) const;
    void measure(const QString& text);
    QPoint scrollFor(const QRect& r);

    // The text measured last, in the font it was measured in: the height of its
    // bounding box, and whether it holds characters that need the bidi algorithm.
    QString measuredText_;
    QFont measuredFont_;
    int measuredHeight_ = 0;
    bool measuredBidi_ = false;
#endif
};

}  // namespace ui
