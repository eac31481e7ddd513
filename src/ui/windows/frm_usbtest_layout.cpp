// The controls of `frm_usbtest` at their designed places (twips).
#include "ui/windows/frm_usbtest.h"

#include "ui/windows/twips.h"
#include "ui/windows/window_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The frame gets its UTF-8 title immediately, unlike the frames of the diagnosis window.
QGroupBox* frame(QWidget* parent, const char* name, const char* title, QRect place) {
    return window_controls::frame(parent, name, QString::fromUtf8(title), place);
}

// Unlike the diagnosis window's boxes, these fields stay editable. The geometry is passed in
// pixels, already converted.
QLineEdit* edit(QWidget* parent, const QString& name, QRect place, const QString& text = {}) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(place);
    return e;
}

} // namespace

// Controls at the top of a frame start at 360 twips: below the title and the line the style
// draws under it, at any font size.
void FrmUsbtest::build_ui() {
    setObjectName(QStringLiteral("frm_usbtest"));
    setWindowTitle(QStringLiteral("Debugger"));
    // The size is fixed, so the twip-placed controls never move.
    setFixedSize(twips::px(8625), twips::px(7680));

    // Every button made through this helper is wired to its member handler as it is created.
    const auto button = [this](QWidget* parent, const char* name, const char* caption, QRect place,
                               void (FrmUsbtest::*handler)()) {
        QPushButton* b = window_controls::button(parent, name, QString::fromUtf8(caption), place);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };

    // The Flash buttons are 390 twips apart (360, 750, 1140). The address and data fields sit on
    // the Write Byte row; the handlers read them with debugger::address_of and
    // debugger::hex_value.
    auto* flash = frame(this, "Frame2", "Flash", twips::rect(120, 120, 4215, 1695));
    button(flash, "Command3", "Sector-Erase", twips::rect(120, 360, 1215, 375),
           &FrmUsbtest::Command3_Click);
    button(flash, "Command2", "Write Byte", twips::rect(120, 750, 1215, 375),
           &FrmUsbtest::Command2_Click);
    button(flash, "Command5", "Read Byte", twips::rect(120, 1140, 1215, 375),
           &FrmUsbtest::Command5_Click);
    button(flash, "cmd_flashtest", "Flash-Test", twips::rect(2880, 360, 1215, 375),
           &FrmUsbtest::cmd_flashtest_Click);
    txt_adr_ = edit(flash, QStringLiteral("txt_adr"), twips::rect(1440, 795, 735, 285),
                    QStringLiteral("000000"));
    txt_data_ = edit(flash, QStringLiteral("txt_data"), twips::rect(2280, 795, 375, 285),
                     QStringLiteral("00"));

    auto* firmware = frame(this, "Frame3", "Firmware", twips::rect(120, 1920, 4215, 1695));
    button(firmware, "Command1", "Read version", twips::rect(120, 360, 1215, 375),
           &FrmUsbtest::Command1_Click);
    // Text1 shows the identification text and the flash-test lines.
    text1_ = new QPlainTextEdit(firmware);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(twips::rect(120, 840, 3735, 735));

    auto* variables = frame(this, "Frame1", "Variablen", twips::rect(4560, 120, 2535, 6255));
    // The 18 names match the 18 slots of txt_variable_.
    static const char* const names[18] = {
        "PORTA:", "PORTB:", "PORTC:", "PORTD:", "PORTE:", "PORTF:",
        "PORTG:", "AN0:",   "AN1:",   "AN2:",   "AN3:",   "AN4:",
        "PROP1:", "PROP2:", "PROP3:", "PROP4:", "SPEED:", "TMR0-Ladereg.:"};
    for (int i = 0; i < 18; ++i) {
        // The rows are 240 twips apart, starting at 360: the last one, i = 17, is at 4440, well
        // above the check box at 5280.
        const int top = 360 + i * 240;
        auto* label = new QLabel(QLatin1String(names[i]), variables);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        // Started left of the designed 120 twips: "TMR0-Ladereg.:" would touch its box.
        label->setGeometry(twips::rect(60, top, 1320, 240));
        // The object names count from 1 (txt_variable(1)) while the array and the labels count
        // from 0.
        QLineEdit* value = edit(variables, QStringLiteral("txt_variable(%1)").arg(i + 1),
                                twips::rect(1440, top, 975, 285)); // all 8 bits of a port
        value->setAlignment(Qt::AlignRight);
        txt_variable_[size_t(i)] = value;
    }
    chk_timer_ = new QCheckBox(QStringLiteral("Zyklisch auslesen"), variables);
    chk_timer_->setObjectName(QStringLiteral("chk_timer"));
    chk_timer_->setGeometry(twips::rect(360, 5280, 2055, 255));
    // Checking the box starts the 100 ms timer and unchecking stops it; error unchecks it after a
    // failed cyclic read-out.
    connect(chk_timer_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            timer_.start();
        else
            timer_.stop();
    });
    button(variables, "cmd_variablenauslesen", "Auslesen", twips::rect(600, 5640, 1575, 375),
           &FrmUsbtest::cmd_variablenauslesen_Click);

    auto* nautic = frame(this, "Frame4", "Nautic", twips::rect(120, 6480, 7935, 975));
    txt_nautic_ = edit(nautic, QStringLiteral("txt_nautic"), twips::rect(120, 360, 7695, 285));

    // The button is hidden but still wired to its handler.
    button(this, "cmd_copy_firmwareupdate", "Copy Firmwareupdate",
           twips::rect(1200, 6000, 2655, 255), &FrmUsbtest::cmd_copy_firmwareupdate_Click)
        ->setVisible(false);
}
