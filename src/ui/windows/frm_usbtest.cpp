/*
 * Sends single debugger frames to the module and shows the replies. Every exchange runs in this
 * order: begin, then a module_commands call, then settle or reply_accepted, then finish. begin
 * refuses overlapping exchanges and busy transfers, holds the main window's input, shows the wait
 * cursor and opens the port; finish undoes all of that and performs any close that closeEvent put
 * off. Failures go through error, which shows one message and then calls finish. A 100 ms timer
 * drives the cyclic variable read-out, and the flash test times the erase of each of the 63
 * sectors in turn.
 */
#include "ui/windows/frm_usbtest.h"

#include "diag/debugger_format.h"
#include "link/frames.h"
#include "link/module_commands.h"
#include "link/module_link.h"
#include "link/reply_check.h"
#include "ui/windows/input_hold.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

constexpr int cyclic_interval_ms = 100;
constexpr int sectors = 63;

// The debugger's own messages: fixed German texts, not from the text table.
const QString title = QStringLiteral("Übertragungsfehler");
const QString port_not_open = QStringLiteral("Port konnte nicht geöffnet werden!");
const QString timeout_text = QStringLiteral("Fehler bei Datenübertragung!\r\n\r\nTimeout.");
const QString wrong_text =
    QStringLiteral("Fehler bei Datenübertragung!\r\n\r\nFalsches Zeichen empfangen.");

} // namespace

FrmUsbtest::FrmUsbtest(ModuleLink& link, QChar decimal, QWidget* parent)
    : QDialog(parent), link_(link), decimal_(decimal) {
    build_ui();
    timer_.setInterval(cyclic_interval_ms);
    connect(&timer_, &QTimer::timeout, this, &FrmUsbtest::Timer1_Timer);
}

FrmUsbtest::~FrmUsbtest() {
    timer_.stop();
}

bool FrmUsbtest::begin(bool cyclic) {
    // One exchange at a time, and none in the middle of a transfer of the main window.
    if (exchange_running_ || !link_.busy().exchange_allowed())
        return false;
    // When the guard refuses, nothing has changed yet. From here on, every failure path ends in
    // finish, via error.
    exchange_running_ = true;
    // cyclic_ is set before the port opens, so a failure to open it already unchecks the cyclic
    // box in error.
    cyclic_ = cyclic;
    if (parentWidget())
        main_window_hold_ = std::make_unique<InputHold>(parentWidget()->window());
    setCursor(Qt::WaitCursor);
    if (!link_.open_module_port()) {
        const QString reason = link_.port_open_failure_reason();
        error(reason.isEmpty() ? port_not_open
                               : port_not_open + QStringLiteral("\r\n\r\n") + reason);
        return false;
    }
    return true;
}

// Either way the port is closed when settle returns: on a fault, error has already called finish,
// and on success finish runs here.
std::optional<QByteArray> FrmUsbtest::settle(const module_commands::CheckedReply& reply) {
    if (!reply_accepted(reply.fault))
        return std::nullopt;
    finish();
    return reply.bytes;
}

bool FrmUsbtest::reply_accepted(ReplyFault fault) {
    if (fault == ReplyFault::none)
        return true;
    error(fault == ReplyFault::timeout ? timeout_text : wrong_text);
    return false;
}

void FrmUsbtest::error(const QString& text) {
    // A failed cyclic read-out ends the cyclic read-out: one message, not one per tick.
    if (cyclic_)
        chk_timer_->setChecked(false);
    main_window_hold_.reset(); // the message box must be answerable
    // Guards against the dialog being destroyed while the message is up; finish runs only if it
    // still exists.
    QPointer<FrmUsbtest> self(this);
    link_.frontend().message(title, text, MsgIcon::Critical, MsgButtons::Ok);
    if (self)
        finish();
}

// close_pending_ is checked last, so close() sees exchange_running_ false and closeEvent accepts.
void FrmUsbtest::finish() {
    unsetCursor();
    link_.close_port();
    exchange_running_ = false;
    main_window_hold_.reset();
    cyclic_ = false;
    if (close_pending_)
        close();
}

std::optional<QByteArray> FrmUsbtest::exchange(const QByteArray& frame, int menge, double max_time,
                                               bool cyclic) {
    if (!begin(cyclic))
        return std::nullopt;
    return settle(module_commands::ask(link_, frame, menge, max_time));
}

void FrmUsbtest::Command1_Click() {
    if (const auto reply =
            exchange(frames::identify(), frames::identify_reply_length, frames::identify_timeout))
        text1_->setPlainText(debugger::identification_text(*reply));
}

void FrmUsbtest::Command3_Click() {
    // The erase and write replies are only checked; their bytes are not shown.
    exchange(frames::erase(debugger::address_of(txt_adr_->text())), frames::echo_only_reply_length,
             frames::erase_timeout);
}

void FrmUsbtest::Command2_Click() {
    exchange(frames::write_byte(debugger::address_of(txt_adr_->text()),
                                quint8(debugger::hex_value(txt_data_->text()))),
             frames::echo_only_reply_length, frames::write_byte_timeout);
}

void FrmUsbtest::Command5_Click() {
    if (const auto reply = exchange(frames::read_byte(debugger::address_of(txt_adr_->text())),
                                    frames::read_byte_reply_length, frames::read_byte_timeout))
        txt_data_->setText(debugger::hex_text(quint8(reply->at(1))));
}

void FrmUsbtest::cmd_copy_firmwareupdate_Click() {
    if (const auto reply = exchange(frames::copy_firmware(), frames::echo_only_reply_length,
                                    frames::copy_firmware_timeout))
        text1_->setPlainText(debugger::identification_text(*reply));
}

void FrmUsbtest::cmd_variablenauslesen_Click() {
    variables_exchange(false);
}

// When the previous exchange or a main-window transfer is still running, begin refuses silently
// and this tick is skipped.
void FrmUsbtest::Timer1_Timer() {
    variables_exchange(true);
}

void FrmUsbtest::variables_exchange(bool cyclic) {
    if (!begin(cyclic))
        return;
    const auto reply = settle(module_commands::debugger_variables(link_));
    if (!reply)
        return;
    const debugger::Variables v = debugger::variables_of(*reply);
    for (size_t i = 0; i < v.txt_variable.size(); ++i)
        txt_variable_[i]->setText(v.txt_variable[i]);
    txt_nautic_->setText(v.txt_nautic);
}

void FrmUsbtest::cmd_flashtest_Click() {
    if (!begin(false))
        return;
    QPointer<FrmUsbtest> self(this);
    // No sector is erased unless the module confirmed the begin.
    const auto begun = module_commands::flash_test_begin(link_);
    if (!self || !reply_accepted(begun.fault))
        return;

    // Starting at -1 means the first sector always becomes the longest so far.
    double longest = -1;
    int longest_sector = 0;
    for (int s = 0; s < sectors; ++s) {
        // Events are processed before and after each erase so the window stays live and a close
        // request can arrive. After each of these points, and after each module call, `self` is
        // checked again.
        QCoreApplication::processEvents();
        if (!self)
            return;
        if (close_pending_)
            break; // closing the window ends the test after the sector under way
        QElapsedTimer clock;
        clock.start();
        // Sectors are 0x10000 apart: sector 5 starts at 0x50000.
        const auto reply = module_commands::flash_test_erase(link_, quint32(s) * 0x10000);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!self)
            return;
        if (seconds > longest) {
            longest = seconds;
            longest_sector = s;
        }
        text1_->setPlainText(
            debugger::flash_test_line(s, seconds, longest_sector, longest, decimal_));
        QCoreApplication::processEvents();
        if (!self)
            return;
        // No finish here, because reply_accepted has already finished through error. Leaving the
        // loop through close_pending_ does reach finish, which then closes the window.
        if (!reply_accepted(reply.fault))
            return;
    }
    finish();
}

void FrmUsbtest::closeEvent(QCloseEvent* event) {
    // An exchange under way ends first; the window closes when it has.
    if (exchange_running_) {
        close_pending_ = true;
        event->ignore();
        return;
    }
    // Stopping the timer means no cyclic tick starts after the window has closed.
    timer_.stop();
    event->accept();
}
