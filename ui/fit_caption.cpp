#include "ui/fit_caption.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace ui {

namespace {

constexpr int kNarrowestStretch = 70;  // percent; narrower is hard to read

// Room a control's own drawing (frame, check mark) takes beside its caption.
int ChromeWidth(const QWidget* control) {
  const QStyle* style = control->style();
  if (qobject_cast<const QCheckBox*>(control)) {
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control) + 2;
  }
  if (qobject_cast<const QRadioButton*>(control)) {
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control) + 2;
  }
  if (qobject_cast<const QAbstractButton*>(control)) {
    return 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control) + 4;
  }
  return 0;
}

QString CaptionOf(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  return QString();
}

void Fit(QWidget* control) {
  const QString caption = CaptionOf(control);
  if (caption.isEmpty()) return;
  const int room = control->width() - ChromeWidth(control);
  const int needed = control->fontMetrics().horizontalAdvance(caption);
  if (needed <= room || needed <= 0) return;
  QFont narrower = control->font();
  narrower.setStretch(std::max(kNarrowestStretch, room * 100 / needed));
  control->setFont(narrower);
}

}  // namespace

void FitCaptions(QWidget* window) {
  for (QWidget* control : window->findChildren<QWidget*>()) Fit(control);
}

}  // namespace ui
