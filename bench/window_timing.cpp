// How long the window takes to answer huge input: "+ x" with a million-digit
// X, the largest exact power "Modulo Math" with M = 0 allows, pasting the
// largest alphabets, and "+ x" with a million digits of the largest, and what
// one huge field costs by itself. Real widget events on the offscreen platform
// (unless QT_QPA_PLATFORM says otherwise); prints the median wall time of a few
// runs of each, beside the engine's own share measured without the window.
// The first argument picks the parts by letter ("ae"); all of them by default.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/radix/radix.hpp"
#include "kelvara/ui/form1.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Row {
    std::string what;
    std::vector<double> ms;
};

std::vector<Row> rows;
std::vector<std::string> notes;

void Record(const std::string& what, double ms) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.what == what; });
    if (row == rows.end()) row = rows.insert(rows.end(), Row{what, {}});
    row->ms.push_back(ms);
}

void PrintTable() {
    std::printf("\n%-62s %10s %10s %10s %5s\n", "measured", "median ms", "min ms", "max ms", "runs");
    for (Row& row : rows) {
        std::sort(row.ms.begin(), row.ms.end());
        std::printf("%-62s %10.1f %10.1f %10.1f %5zu\n", row.what.c_str(), row.ms[row.ms.size() / 2], row.ms.front(),
                    row.ms.back(), row.ms.size());
    }
    for (const std::string& note : notes) std::printf("%s\n", note.c_str());
}

QString RandomDecimal(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    QString text(count, QChar('0'));
    for (QChar& c : text) c = QChar('0' + digit(random));
    text[0] = QChar('7');
    return text;
}

QString FromText(const radix::Text& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

radix::Text ToText(const QString& text) {
    return radix::Text(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

QString CodeUnits(int count) {
    QString text(count, QChar(0));
    for (int i = 0; i < count; ++i) text[i] = QChar(static_cast<char16_t>(i % 65536));
    return text;
}

// One shown window, driven the way a user drives it.
class Session {
 public:
    Session() {
        form_.show();
        form_.activateWindow();
        for (int i = 0; i < 1000 && QApplication::activeWindow() != &form_; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    template <typename Control = QWidget>
    Control* get(const char* name) {
        return form_.findChild<Control*>(QString::fromLatin1(name));
    }
    QLineEdit* field(const char* name) { return get<QLineEdit>(name); }

    // A press sent from code is not spontaneous, so Qt does not move the focus
    // for it: that is done here, as the press of a real mouse does it. Returns
    // the time until the press was handled: a button repaints itself at once,
    // and with it every part of the window waiting to be painted.
    double Click(const char* name) {
        QWidget* control = get(name);
        const auto start = Clock::now();
        if (control->focusPolicy() & Qt::ClickFocus) control->setFocus(Qt::MouseFocusReason);
        const QPointF centre = QRectF(control->rect()).center();
        const QPointF global = control->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &press);
        const double pressMs = MsSince(start);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &release);
        return pressMs;
    }

    void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(to, &release);
    }

    // The text goes to the clipboard; the field is clicked, its text selected
    // and replaced by the paste key. Returns the time the paste key took.
    double Paste(const char* name, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Click(name);
        Key(field(name), Qt::Key_A, Qt::ControlModifier);
        const auto start = Clock::now();
        Key(field(name), Qt::Key_V, Qt::ControlModifier);
        return MsSince(start);
    }

    // The whole window painted, and whatever the paint left queued handled.
    void Settle() {
        form_.repaint();
        QCoreApplication::processEvents();
    }

 private:
    ui::Form1 form_;
};

// Answers the cost warning Yes as soon as it is open, noting when it opened
// and when the answer was given.
class YesAnswerer {
 public:
    YesAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(0);
    }
    Clock::time_point opened, answered;
    bool seen = false;

 private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (seen || !box || !box->isVisible()) return;
        seen = true;
        opened = Clock::now();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        answered = Clock::now();
        if (yes) {
            yes->click();
        } else {
            box->reject();
        }
    }
    QTimer timer_;
};

const radix::Text kDecimal = u"0123456789";

// "+ x" clicked and the window painted again: the press (with the focus it
// takes from X), the whole click, and the click until the window is repainted.
void ClickPlusX(Session& s, const std::string& what) {
    const auto start = Clock::now();
    const double press = s.Click("Plus_X");
    const double handled = MsSince(start);
    s.Settle();
    Record(what + ": press handled", press);
    Record(what + ": click handled", handled);
    Record(what + ": window repainted", MsSince(start));
}

// (a) "+ x" with X of a million decimal digits; the engine's share is the
// same read, sum, reduction and write without the window.
void PlusWithMillionDigitX(int runs) {
    const QString x = RandomDecimal(1000000, 1);
    Session s;
    for (int i = 0; i < runs; ++i) {
        Record("(a) paste 1,000,000 digits into X", s.Paste("Xval", x));
        if (s.field("Xval")->text() != x) std::printf("(a) X does not hold the paste\n");
        s.Settle();
        ClickPlusX(s, "(a) \"+ x\", X of 1,000,000 digits");
    }
    const radix::Text xText = ToText(x);
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        bool bad = false, raised = false;
        bits::BitString acc = radix::RV2BS(u"471949", kDecimal, bad);
        bits::BitString xBits = radix::RV2BS(xText, kDecimal, bad);
        bits::BitString limit = "1" + std::string(2048, '0');
        bits::BitString sum = bits::Add_BS(acc, xBits);
        sum = bits::ModBS(sum, limit, raised);
        const auto written = radix::BS2RV(sum, kDecimal);
        Record("(a) engine alone: read X, add, reduce, write", MsSince(start));
        if (bad || !written) std::printf("engine-alone check failed\n");
    }
}

// (b) The largest exact power: (2^2048 - 1)^512 with "Modulo Math" and M = 0,
// about 315,000 decimal digits, after the cost warning is answered Yes.
void LargestExactPower(int runs) {
    const radix::Text accText = radix::BS2RV(std::string(2048, '1'), kDecimal).value();
    Session s;
    s.Click("ModMath");
    s.Paste("Mval", "0");
    s.Paste("Xval", "512");
    for (int i = 0; i < runs; ++i) {
        s.Paste("Acc", FromText(accText));
        s.Settle();
        Clock::time_point written;
        bool resultWritten = false;
        auto connection = QObject::connect(s.field("Acc"), &QLineEdit::textChanged, [&] {
            if (resultWritten) return;
            resultWritten = true;
            written = Clock::now();
        });
        YesAnswerer answerer;
        const auto start = Clock::now();
        s.Click("Power_x");
        const auto handled = Clock::now();
        s.Settle();
        const auto painted = Clock::now();
        QObject::disconnect(connection);
        if (!answerer.seen || !resultWritten) {
            std::printf("power run %d: the warning or the result did not come\n", i);
            continue;
        }
        Record("(b) power: click to warning open", MsSince(start, answerer.opened));
        Record("(b) power: Yes to result text set (compute + write)", MsSince(answerer.answered, written));
        Record("(b) power: Yes to click handled", MsSince(answerer.answered, handled));
        Record("(b) power: Yes to window repainted", MsSince(answerer.answered, painted));
        if (i == 0)
            notes.push_back("(b) the power's result shown: " + std::to_string(s.field("Acc")->text().size()) +
                            " decimal digits");
    }
    for (int i = 0; i < runs; ++i) {
        bool bad = false, raised = false;
        const bits::BitString base = radix::RV2BS(accText, kDecimal, bad);
        const bits::BitString exponent = radix::RV2BS(u"512", kDecimal, bad);
        bits::BitString zero = "0";
        auto start = Clock::now();
        bits::BitString power = bits::PwrMBS(base, exponent, zero, true, raised);
        Record("(b) engine alone: PwrMBS", MsSince(start));
        start = Clock::now();
        const auto text = radix::BS2RV(power, kDecimal);
        Record("(b) engine alone: BS2RV of the 1,048,576-bit result", MsSince(start));
        if (bad || !text) std::printf("engine-alone check failed\n");
    }
}

// (c) Alphabets: 70,000 characters (some repeat, so it is not taken) and all
// 65,536 code units (taken: every number is written again in base 65,536).
void PasteAlphabet(const char* what, const QString& alphabet, const QString& xDigits, int runs) {
    Session s;
    if (!xDigits.isEmpty()) s.Paste("Xval", xDigits);
    for (int i = 0; i < runs; ++i) {
        s.Paste("ABase", "0123456789");
        s.Settle();
        const auto start = Clock::now();
        Record(std::string("(c) ") + what + ": paste key handled", s.Paste("ABase", alphabet));
        s.Settle();
        Record(std::string("(c) ") + what + ": window repainted", MsSince(start));
    }
    notes.push_back(std::string("(c) ") + what + ": X then shows " + std::to_string(s.field("Xval")->text().size()) +
                    " characters");
}

// (d) A million digits of base 65,536 (16,000,000 bits) in X: the engine
// reads them in milliseconds, but the field lays out and measures the whole
// text, and its characters come from every script and from many fonts.
void PlusWithMillionCharactersOfLargestAlphabet(int runs) {
    Session s;
    s.Paste("ABase", CodeUnits(65536));
    QString x = CodeUnits(1000000);
    x[0] = QChar(5);
    Record("(d) paste 1,000,000 characters of base 65,536 into X", s.Paste("Xval", x));
    for (int i = 0; i < runs; ++i) {
        s.Settle();
        ClickPlusX(s, "(d) \"+ x\", X of 1,000,000 base-65,536 digits");
    }
    const radix::Text digits = ToText(CodeUnits(65536));
    const radix::Text xText = ToText(x);
    for (int i = 0; i < runs; ++i) {
        bool bad = false;
        const auto start = Clock::now();
        const bits::BitString xBits = radix::RV2BS(xText, digits, bad);
        Record("(d) engine alone: RV2BS of X", MsSince(start));
        if (bad || xBits.size() < 15000000) std::printf("engine-alone check failed\n");
    }
}

// (e) The X field by itself, holding a million characters: what each step of
// "+ x" costs it. The last rows take a paint apart with the same text and
// font: Qt 6.4's QLineEdit::paintEvent measures the whole text with
// QFontMetrics::boundingRect (a fresh itemization and shaping, nothing cached)
// and then draws every glyph of its cached layout, the clip notwithstanding.
void OneHugeField(const char* what, const QString& text, int runs) {
    Session s;
    QLineEdit* x = s.field("Xval");
    QWidget* button = s.get("Plus_X");
    const std::string row = std::string("(e) X of ") + what + ": ";
    const auto time = [&](const std::string& step, const std::function<void()>& action) {
        const auto start = Clock::now();
        action();
        Record(row + step, MsSince(start));
    };
    for (int i = 0; i < runs; ++i) {
        x->setText(QStringLiteral("28"));
        s.Settle();
        button->setFocus();
        time("setText (lays the line out)", [&] { x->setText(text); });
        time("paint, no focus", [&] { x->repaint(); });
        time("focus in", [&] { x->setFocus(Qt::OtherFocusReason); });
        time("paint, cursor shown", [&] { x->repaint(); });
        time("setSelection(0, all)", [&] { x->setSelection(0, static_cast<int>(text.size())); });
        time("paint, all selected", [&] { x->repaint(); });
        time("focus out", [&] { button->setFocus(Qt::MouseFocusReason); });
        x->setFocus(Qt::OtherFocusReason);
        time("selectAll (lays the line out again)", [&] { x->selectAll(); });
        time("QFontMetrics::boundingRect of the text", [&] { (void)x->fontMetrics().boundingRect(text); });
        // The field shows control characters and line separators as spaces.
        QString shown = text;
        for (QChar& c : shown) {
            if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator) {
                c = QChar(' ');
            }
        }
        QTextLayout layout(shown, x->font());
        layout.setCacheEnabled(true);
        time("QTextLayout alone: lay out", [&] {
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
        });
        QImage image(x->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        const QRectF clip(QPointF(0, 0), QSizeF(x->size()));
        time("QTextLayout alone: draw, clipped to the field",
             [&] { layout.draw(&painter, QPointF(-1000, 0), {}, clip); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string parts = argc > 1 ? argv[1] : "abcde";
    const auto wanted = [&](char part) { return parts.find(part) != std::string::npos; };
    if (wanted('a')) PlusWithMillionDigitX(5);
    if (wanted('b')) LargestExactPower(3);
    if (wanted('c')) {
        PasteAlphabet("70,000-character alphabet (repeats, refused)", CodeUnits(70000), QString(), 5);
        PasteAlphabet("65,536-character alphabet (taken)", CodeUnits(65536), QString(), 5);
        PasteAlphabet("65,536-character alphabet, X of 1,000,000 digits", CodeUnits(65536), RandomDecimal(1000000, 2),
                      3);
    }
    if (wanted('d')) PlusWithMillionCharactersOfLargestAlphabet(3);
    if (wanted('e')) {
        OneHugeField("1,000,000 decimal digits", RandomDecimal(1000000, 3), 5);
        OneHugeField("1,000,000 base-65,536 digits", CodeUnits(1000000), 3);
    }
    PrintTable();
    return 0;
}
