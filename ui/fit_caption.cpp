#include "fit_caption.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

constexpr int kNarrowestStretch = 70;  // percent; narrower is hard to read
constexpr double kLeastGap = 4;        // px between two captions that share a place
const char kFitterName[] = "CaptionFitter";

QString CaptionOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return QString();
}

// Width of the box in which the control's style draws the caption: beside a
// check mark, inside a button's frame.
int RoomOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->contentsRect().width();
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button) return 0;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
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
double NeededWidth(const QString& caption, const QFont& font, const QWidget* control) {
    return CaptionWidth(caption, font, control->devicePixelRatioF());
}

QFont Stretched(QFont font, int stretch) {
    if (stretch < 100) font.setStretch(stretch);
    return font;
}

// Owns the fonts the controls were given and keeps every caption fitted.
class CaptionFitter : public QObject {
 public:
    explicit CaptionFitter(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(kFitterName));
        window->installEventFilter(this);
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
            designs_.insert(control, control->font());
            control->installEventFilter(this);
            connect(control, &QObject::destroyed, this, [this, control] { designs_.remove(control); });
        }
    }

    void AddPair(QLabel* caption, QLabel* indicator) {
        if (!designs_.contains(caption) || !designs_.contains(indicator)) return;
        pairs_.push_back(Pair{caption, indicator, indicator->geometry()});
        FitPair(pairs_.back());
    }

    void FitAll() {
        for (auto it = designs_.cbegin(); it != designs_.cend(); ++it) {
            if (!PairOf(it.key())) Fit(it.key());
        }
        for (const Pair& pair : pairs_) FitPair(pair);
    }

 protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == window_) {
            if (event->type() == QEvent::ScreenChangeInternal) FitAll();
            return false;
        }
        auto* control = static_cast<QWidget*>(object);
        if (!designs_.contains(control)) return false;
        if (event->type() == QEvent::FontChange && !applying_) {
            // A font set from outside is the new design; the stretch stays ours.
            QFont design = control->font();
            design.setStretch(designs_.value(control).stretch());
            designs_.insert(control, design);
            Refit(control);
        } else if (event->type() == QEvent::StyleChange) {
            Refit(control);
        }
        return false;
    }

 private:
    struct Pair {
        QLabel* caption;
        QLabel* indicator;
        QRect place;  // the indicator's own place, which it never leaves
    };

    const Pair* PairOf(const QWidget* control) const {
        for (const Pair& pair : pairs_) {
            if (pair.caption == control || pair.indicator == control) return &pair;
        }
        return nullptr;
    }

    void Refit(QWidget* control) {
        if (const Pair* pair = PairOf(control)) {
            FitPair(*pair);
        } else {
            Fit(control);
        }
    }

    void Apply(QWidget* control, const QFont& font) {
        if (control->font() == font) return;
        applying_ = true;
        control->setFont(font);
        applying_ = false;
    }

    // The widest version of the control's font in which its caption fits.
    void Fit(QWidget* control) {
        const QFont design = designs_.value(control);
        const QString caption = CaptionOf(control);
        const int room = RoomOf(control);
        int stretch = 100;
        while (stretch > kNarrowestStretch && !caption.isEmpty() &&
               NeededWidth(caption, Stretched(design, stretch), control) > room) {
            --stretch;
        }
        Apply(control, Stretched(design, stretch));
    }

    void FitPair(const Pair& pair) {
        const QString caption = pair.caption->text();
        const QString indicator = pair.indicator->text();
        const double left = pair.caption->x() + pair.caption->contentsRect().left();
        const double right = pair.place.x() + pair.place.width();
        const int captionRoom = RoomOf(pair.caption);
        int stretch = 100;
        double captionEnd = 0;
        for (;; --stretch) {
            const QFont captionFont = Stretched(designs_.value(pair.caption), stretch);
            const QFont indicatorFont = Stretched(designs_.value(pair.indicator), stretch);
            const double captionWidth = NeededWidth(caption, captionFont, pair.caption);
            const double gap = std::max(kLeastGap, QFontMetricsF(captionFont, pair.caption).horizontalAdvance(' '));
            captionEnd = left + captionWidth + gap;
            const double indicatorWidth = NeededWidth(indicator, indicatorFont, pair.indicator);
            if (stretch == kNarrowestStretch || (captionWidth <= captionRoom && captionEnd + indicatorWidth <= right))
                break;
        }
        Apply(pair.caption, Stretched(designs_.value(pair.caption), stretch));
        Apply(pair.indicator, Stretched(designs_.value(pair.indicator), stretch));
        const int start = std::clamp(static_cast<int>(std::ceil(captionEnd)), pair.place.left(), pair.place.right());
        pair.indicator->setGeometry(start, pair.place.y(), pair.place.x() + pair.place.width() - start,
                                    pair.place.height());
    }

    QWidget* window_;
    QHash<QWidget*, QFont> designs_;
    std::vector<Pair> pairs_;
    bool applying_ = false;
};

}  // namespace

namespace {

QObject* FitterOf(QWidget* window) {
    return window->findChild<QObject*>(QString::fromLatin1(kFitterName), Qt::FindDirectChildrenOnly);
}

}  // namespace

double CaptionWidth(const QString& caption, const QFont& font, qreal ratio) {
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    QPainter painter(&canvas);
    painter.setFont(font);
    const QRectF line = painter.boundingRect(QRectF(0, 0, 1e6, 1e3), Qt::AlignLeft | Qt::AlignTop, caption);
    const QRectF ink = QFontMetricsF(painter.font(), &canvas).boundingRect(caption);
    return std::max(line.right(), ink.right()) - std::min(0.0, ink.left());
}

void FitCaptions(QWidget* window) {
    if (!FitterOf(window)) (new CaptionFitter(window))->FitAll();
}

void KeepApart(QLabel* caption, QLabel* indicator) {
    if (QObject* fitter = FitterOf(caption->window())) static_cast<CaptionFitter*>(fitter)->AddPair(caption, indicator);
}

}  // namespace ui
