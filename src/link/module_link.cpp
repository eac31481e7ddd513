/*
 * ModuleLink keeps the module's port number, its firmware version and the state of the running
 * transfer, and builds every exchange from a few primitives. rs232_in waits in a local event loop
 * until enough bytes arrive, the time runs out or the port closes. exchange writes a frame,
 * collects the reply and checks its echo; on any failure it goes through report_transfer_error,
 * which marks the transfer failed and forgets the port so that the next transfer searches.
 * Transfer objects nest through a depth counter: only the outermost one resets the failed and
 * cancelled flags at its start and runs end_transfer at its end.
 */
#include "link/module_link.h"

#include "core/firmware_versions.h"
#include "link/candidate_ports.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/pauses.h"
#include "link/reply_check.h"
#include "text/text_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <utility>

const QByteArray ModuleLink::timeout_reply = QByteArrayLiteral("***TIMEOUT***");

namespace {

double seconds_since(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e9;
}

// Processes events until `loop` is quit (a reply arrived) or `ms` have passed. Needs a
// QCoreApplication, as the port itself does.
void wait_on(QEventLoop& loop, QTimer& timer, int ms) {
    timer.start(ms);
    loop.exec();
    timer.stop();
}

// Rounds the rest of a wait up to whole milliseconds so the timer never wakes early: 0.0123 s
// gives floor(12.3) + 1 = 13 ms, and a mark already passed (a negative rest) gives 1 ms, never
// zero or a negative interval.
int millis_until(double seconds) {
    // One millisecond past the mark, so that a wake-up on time finds it passed.
    return int(std::floor(qMax(0.0, seconds) * 1000.0)) + 1;
}

} // namespace

ModuleLink::ModuleLink(SerialPort& port, Frontend& frontend, BusyState& busy,
                       const TextTable& texte, LinkSetup setup)
    : Comm1(port), frontend_(frontend), busy_(busy), texte_(texte), setup_(std::move(setup)) {}

// The device test runs after the number, so a DEVICE that resolves to a number up to 255 overrides
// PORT. Any nonzero PORT takes the firmware as current, even one outside 0..255 that leaves
// module_port_ unchanged.
void ModuleLink::apply_port_settings(int port, const QString& device) {
    if (port != 0)
        firmware_version_ = firmware_versions::current;
    if (port >= 0 && port <= 255)
        module_port_ = quint8(port);
    if (!device.isEmpty()) {
        const int n = candidate_number(setup_.candidates, device);
        if (n <= 255) {
            module_port_ = quint8(n);
            firmware_version_ = firmware_versions::current;
        }
    }
}

// Replacing the whole list makes that device candidate 1, which is why the port is recorded as 1.
void ModuleLink::module_at(const QString& device, qint32 firmware) {
    setup_.candidates = QStringList{device};
    module_found(1, firmware);
}

void ModuleLink::module_found(quint8 port, qint32 firmware) {
    module_port_ = port;
    firmware_version_ = firmware;
}

void ModuleLink::forget_module() {
    module_found(0, 0);
}

// The version becomes current on every path, also when the offer is withheld or no update callback
// was set, so the search does not offer the update again.
void ModuleLink::accept_firmware_offer(UpdateOffer offer) {
    if (offer == UpdateOffer::run && setup_.firmware_update)
        setup_.firmware_update(setup_.firmware_file.isEmpty()
                                   ? QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/Firmware-Update.bin")
                                   : setup_.firmware_file);
    firmware_version_ = firmware_versions::current;
}

// Port number 0 (none known) and numbers past the end of the list both give an empty string, the
// latter through QStringList::value.
QString ModuleLink::port_device(int number) const {
    return number >= 1 ? setup_.candidates.value(number - 1) : QString();
}

// The input is discarded and the one-request flag cleared only when this call actually opens the
// port; a port that was already open keeps both its pending bytes and the flag.
bool ModuleLink::open_module_port() {
    const bool was_open = Comm1.is_open();
    Comm1.set_port(port_device(module_port_));
    Comm1.open();
    if (!was_open && Comm1.is_open()) {
        Comm1.discard_input();
        one_request_at_a_time_ = false;
    }
    return Comm1.is_open();
}

QString ModuleLink::port_open_failure_reason() const {
    return link_messages::open_failure(texte_, Comm1.open_failure(), Comm1.open_failure_text());
}

QString ModuleLink::port_not_open_message() const {
    return link_messages::port_not_open(texte_, port_open_failure_reason());
}

// The first pass only processes pending events, so bytes already queued are taken without
// blocking. Every later pass sleeps until data arrives or the rest of the scaled time-out ends.
// Because read_all takes everything waiting, the result can be longer than `menge`.
QByteArray ModuleLink::rs232_in(quint8 menge, double max_time) {
    max_time *= timing_.timeout_scale;
    QElapsedTimer clock;
    clock.start();
    QByteArray result;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Any arrival quits the loop, so the bytes are read as soon as they come rather than when the
    // timer fires.
    QObject::connect(&Comm1, &SerialPort::ready_read, &loop, &QEventLoop::quit);

    bool first_pass = true;
    for (;;) {
        if (first_pass) {
            QCoreApplication::processEvents();
            first_pass = false;
        } else {
            wait_on(loop, timer, millis_until(max_time - seconds_since(clock)));
        }
        if (Comm1.bytes_waiting() > 0)
            result.append(Comm1.read_all());
        // The time-out is checked before the length: a reply completed on the pass on
        // which the time passes is still a time-out. A port that went away (a pulled cable)
        // can bring no reply: waiting out the time-out would only keep the user waiting.
        if (seconds_since(clock) > max_time || !Comm1.is_open())
            return timeout_reply;
        if (result.size() >= menge)
            return result;
    }
}

// Repeats the wait until the clock shows the scaled pause has passed, so a timer that returns
// short only leads to one more wait.
void ModuleLink::wait_seconds(double seconds) {
    seconds *= timing_.pause_scale;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Lets pending events through even when the pause is zero or negative and the loop never runs.
    QCoreApplication::processEvents();
    while (seconds_since(clock) < seconds)
        wait_on(loop, timer, millis_until(seconds - seconds_since(clock)));
}

// Byte 1 of the frame is taken as the command code the echo must carry, so a frame needs at least
// two bytes. `reply` is left untouched when the check fails.
bool ModuleLink::exchange(const QByteArray& frame, quint8 menge, double max_time,
                          QByteArray* reply) {
    Comm1.write(frame);
    const QByteArray answer = rs232_in(menge, max_time);
    const ReplyFault fault = check_echo(answer, quint8(frame.at(1)));
    if (fault != ReplyFault::none) {
        report_transfer_error(link_messages::reply_fault(texte_, fault));
        return false;
    }
    if (reply)
        *reply = answer;
    return true;
}

// A failed exchange returns straight away, without the second pause.
bool ModuleLink::send_command(quint8 code) {
    wait_seconds(pauses::around_transfer_command);
    if (!exchange(frames::transfer(code), frames::echo_only_reply_length, frames::transfer_timeout))
        return false;
    wait_seconds(pauses::around_transfer_command);
    return true;
}

// The port is closed here only on success; after a failure it stays as it is, and the transfer's
// end closes it.
bool ModuleLink::send_command_reopening(quint8 code) {
    wait_seconds(pauses::before_reopening);
    // Read back below, after the pause.
    (void)open_module_port();
    wait_seconds(pauses::after_reopening);
    if (!Comm1.is_open()) {
        report_transfer_error(port_not_open_message());
        return false;
    }
    if (!exchange(frames::transfer(code), frames::echo_only_reply_length, frames::transfer_timeout))
        return false;
    wait_seconds(pauses::before_closing_after_command);
    Comm1.close();
    wait_seconds(pauses::after_closing_after_command);
    return true;
}

void ModuleLink::report_transfer_error(const QString& message) {
    report_transfer_error(message, link_messages::reconnect_status(texte_));
}

// Setting module_port_ to 0 is what makes the next transfer search. The port is not closed here.
void ModuleLink::report_transfer_error(const QString& message, const QString& status) {
    frontend_.message(link_messages::error_title(texte_), message, MsgIcon::Critical,
                      MsgButtons::Ok);
    transfer_failed_ = true;
    pruefmodus_ = false;
    frontend_.set_status(status);
    module_port_ = 0;
}

// The depth is incremented after its old value is read, so only the outermost Transfer clears the
// flags, and an inner transfer cannot hide the failure of the transfer around it.
Transfer::Transfer(ModuleLink& link) : link_(link), mark_(link.busy()) {
    if (link_.transfer_depth_++ == 0) {
        link_.transfer_failed_ = false;
        link_.transfer_cancelled_ = false;
    }
}

Transfer::~Transfer() {
    if (--link_.transfer_depth_ == 0)
        link_.end_transfer();
}

// Transfer cannot be copied, so this return relies on guaranteed copy elision.
Transfer ModuleLink::begin_transfer() {
    return Transfer(*this);
}

// Both lock and unlock do nothing when already in the wanted state, which keeps enter_busy and
// leave_busy paired.
void ModuleLink::lock() {
    if (locked_)
        return;
    locked_ = true;
    busy_.enter_busy();
}

void ModuleLink::unlock() {
    if (!locked_)
        return;
    locked_ = false;
    busy_.leave_busy();
}

// The frontend is told only when the offer actually changes.
void ModuleLink::offer_cancel(CancelOffer offer) {
    if (offer == cancel_offer_)
        return;
    cancel_offer_ = offer;
    frontend_.offer_cancel(offer);
}

// An unheard request is not cleared here; it stays pending until end_transfer resets it, so it
// takes effect if the offer becomes available again.
bool ModuleLink::stop_here() {
    if (!cancel_requested_ || cancel_offer_ != CancelOffer::available)
        return false;
    transfer_cancelled_ = true;
    return true;
}

// The pending cancel request is dropped last, so a click made during this transfer cannot stop the
// next one.
void ModuleLink::end_transfer() {
    // The order of the old error report: pointer, lock, progress, port.
    frontend_.set_wait_cursor(false);
    unlock();
    frontend_.hide_progress();
    offer_cancel(CancelOffer::none);
    Comm1.close();
    cancel_requested_ = false;
}
