#pragma once

#include "link/module_commands.h"
#include "link/reply_check.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class InputHold;
class ModuleLink;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// `frm_usbtest`, the debugger: single frames to the module on `module_port`, without the
// transfer machinery. Its exchanges never overlap one another or a transfer: while the main
// window is busy its buttons and its cyclic read-out wait, and while an exchange runs the
// input to the main window (the parent) waits.
class FrmUsbtest : public QDialog {
    Q_OBJECT
public:
    FrmUsbtest(ModuleLink& link, QChar decimal, QWidget* parent = nullptr);
    ~FrmUsbtest() override;

    void Command1_Click();                // Read version
    void Command3_Click();                // Sector-Erase
    void Command2_Click();                // Write Byte
    void Command5_Click();                // Read Byte
    void cmd_variablenauslesen_Click();   // Auslesen
    void cmd_copy_firmwareupdate_Click(); // invisible
    void cmd_flashtest_Click();           // timed sector erase
    void Timer1_Timer();
    QTimer& Timer1() { return timer_; }
    bool exchange_running() const { return exchange_running_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_ui();
    // Hourglass and port open; false (after the message) when the port cannot be opened, or
    // silently when another exchange or a transfer of the main window runs.
    bool begin(bool cyclic);
    // The reply, after the port is closed; on a time-out or a wrong echo shows the message,
    // closes the port and returns nothing.
    std::optional<QByteArray> settle(const module_commands::CheckedReply& reply);
    void finish();
    // False after reporting a failed reply check.
    bool reply_accepted(ReplyFault fault);
    void error(const QString& text);
    std::optional<QByteArray> exchange(const QByteArray& frame, int menge, double max_time,
                                       bool cyclic = false);
    void variables_exchange(bool cyclic);

    ModuleLink& link_;
    QChar decimal_;
    QTimer timer_;
    bool exchange_running_ = false;
    bool cyclic_ = false;
    bool close_pending_ = false;
    std::unique_ptr<InputHold> main_window_hold_;

    QLineEdit* txt_adr_ = nullptr;
    QLineEdit* txt_data_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    std::array<QLineEdit*, 18> txt_variable_{};
    QLineEdit* txt_nautic_ = nullptr;
    QCheckBox* chk_timer_ = nullptr;
};
