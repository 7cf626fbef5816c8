// The calculator's one window. It owns the controls and forwards their events
// to the engine; it keeps no state of its own beyond the controls. The few
// rules that need nothing of the engine (showing Y, enabling M, the About box)
// live here too.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "kelvara/calc/engine.hpp"
#include "kelvara/calc/window.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class Announcer;
class CaptionFitter;

class Form1 : public QWidget, public calc::Window {
    Q_OBJECT

 public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // calc::Window
    calc::Text GetText(calc::Field field) override;
    void SetText(calc::Field field, const calc::Text& text) override;
    bool IsChecked(calc::Check box) override;
    void SetOverflowVisible(bool visible) override;
    void SetAccLenCaption(const calc::Text& caption) override;
    void FocusX(std::size_t selStart, std::size_t selLength) override;
    void SelectBase(int index) override;
    calc::Text UpperCased(const calc::Text& text) override;
    void MessageOk(const calc::Text& prompt) override;
    calc::Answer MessageYesNo(const calc::Text& prompt, const calc::Text& title, const calc::Text& helpFile,
                              int helpTopic) override;

 private:
    // Construction (form1_controls.cpp, form1_wiring.cpp).
    void createControls();
    void createLabels();
    void createFields();
    void createButtons();
    void createChoices();
    void orderTabs();
    void connectEngine();
    void watchFocus();

    // The window's own rules.
    void OpAcc_Click();
    void ModMath_Click();
    void AboutPB_Click();

    QLineEdit* fieldOf(calc::Field field) const;

    // After a refused change the previous base is selected again; the focus
    // goes with it.
    void focusSelectedBase();

    calc::Engine engine_{*this};
    Announcer* announcer_ = nullptr;                // what a screen reader is told
    std::unique_ptr<CaptionFitter> captionFitter_;  // keeps every caption within its control

    QLabel* Label6 = nullptr;
    QPushButton* AccRecall = nullptr;
    QPushButton* AboutPB = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* OverFlowed = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* AccLen = nullptr;
    QLineEdit* Acc = nullptr;
    QLabel* Label_Y = nullptr;
    QLineEdit* Yval = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Xval = nullptr;
    QCheckBox* OpAcc = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* AutoClrX = nullptr;
    QPushButton* Plus_X = nullptr;
    QPushButton* Minus_X = nullptr;
    QPushButton* Times_X = nullptr;
    QPushButton* Divid_byX = nullptr;
    QPushButton* Mod_X = nullptr;
    QPushButton* Power_x = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* And_X = nullptr;
    QPushButton* OR_X = nullptr;
    QPushButton* XOR_X = nullptr;
    QPushButton* Not_X = nullptr;
    std::array<QRadioButton*, calc::kBaseCount> Option3{};
    QCheckBox* ModMath = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Mval = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* ABase = nullptr;
};

}  // namespace ui
