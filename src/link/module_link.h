#pragma once

#include "core/busy_state.h"
#include "core/frontend.h"
#include "link/link_timing.h"
#include "link/serial_port.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class ModuleLink;
class TextTable;

// One transfer from ModuleLink::begin_transfer() to its end, in the spirit of QMutexLocker:
// whichever way it ends (done, failed, cancelled), its end closes the port, hides the
// progress, withdraws the Cancel button, turns the hourglass off and unlocks the window.
// Transfers nest (a search and the upload it was run for, a CLI command and its transfer);
// only the outermost end cleans up, so the port found by a search stays open until then.
class Transfer {
public:
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

private:
    friend class ModuleLink;
    explicit Transfer(ModuleLink& link);

    ModuleLink& link_;
    TransferMark mark_;
};

// The link to the module: the port object `Comm1`, the link state, and the primitives every
// exchange is built from. One instance, owned by whoever owns the project (the main window,
// a CLI command, a test).
class ModuleLink {
public:
    // What rs232_in returns when the reply did not arrive in time.
    static const QByteArray timeout_reply;
    static constexpr const char* line_settings = "115200,N,8,1";

    ModuleLink(SerialPort& port, Frontend& frontend, BusyState& busy, const TextTable& texte);

    // Who writes the fields: the owner sets up `candidates`, `norvatec`, `firmware_update` and
    // `firmware_file` once; `module_port` and `firmware_version` are written by the settings
    // (apply_port_settings), the search and the firmware update, and cleared by
    // report_transfer_error; `transfer_failed` is written only by report_transfer_error (set)
    // and by the procedures that start a transfer (cleared), and read by front ends after
    // one; `pruefmodus` belongs to the diagnostics window and is cleared by a failure.
    SerialPort& Comm1;
    quint8 module_port = 0;      // number in `candidates` (1..n); 0 = none known
    qint32 firmware_version = 0; // 130 for 1.30; 0 = none reported
    bool transfer_failed = false;
    bool pruefmodus = false;
    // Scales the pauses and time-outs; 1 in use, smaller in tests (see link_timing.h).
    LinkTiming timing = LinkTiming::from_environment();
    // Read back what an upload wrote before its end command (the user's opt-in).
    bool verify_after_upload = false;
    // Set by the reader when a reply came late with requests ahead: from then on each read
    // request waits for the reply before it. Cleared when the port opens.
    bool one_request_at_a_time = false;

    // The ports the search may try; port number n is entry n - 1 (see candidate_ports.h).
    QStringList candidates;
    // The `NORVATEC` edition shows another device label after the search.
    bool norvatec = false;
    // Runs the firmware update with the given file; the search calls it when the user accepts
    // the update it offers. Empty: the offer's Yes does nothing but set the version.
    std::function<void(const QString& path)> firmware_update;
    // The file the search's offer installs; empty = "Firmware-Update.bin" beside the program.
    QString firmware_file;

    Frontend& frontend() { return frontend_; }
    BusyState& busy() { return busy_; }
    const TextTable& texte() const { return texte_; }

    // Applies [RS232] PORT (already read by the leading-digits rule) and DEVICE from the
    // settings: a port fixed either way is used without a search, as firmware 1.30.
    void apply_port_settings(int port, const QString& device);

    // The device behind a port number; empty when there is none.
    QString port_device(int number) const;
    // `CommPort` = `module_port`, open; true when the port is open afterwards. A port that was
    // closed starts with its input discarded, so a late reply to an earlier exchange is never
    // taken for the next answer.
    bool open_module_port();
    // #264 with the reason the last open failed (permission, busy, no such device).
    QString port_not_open_message() const;
    // That reason alone, empty when none is known.
    QString port_open_failure_reason() const;

    // Collects the reply: at least `menge` bytes, or timeout_reply after `max_time` seconds.
    // Waits on the port and a timer in a local event loop, so the window keeps painting and
    // the CPU stays idle; like the port itself, it needs a QCoreApplication.
    QByteArray rs232_in(quint8 menge, double max_time);
    static bool is_timeout(const QByteArray& reply) { return reply == timeout_reply; }

    // Pauses while the window stays responsive.
    void wait_seconds(double seconds);

    // Sends `frame`, receives `menge` bytes and checks the echo of its command code. On a
    // time-out or a wrong echo reports the transfer error and returns false.
    [[nodiscard]] bool exchange(const QByteArray& frame, quint8 menge, double max_time,
                                QByteArray* reply = nullptr);

    // Begin (0x00) or end (0x01) on the port the caller has opened (firmware 1.10 and later).
    // False when it failed (and has been reported).
    [[nodiscard]] bool send_command(quint8 code);
    // The same for older firmware: opens the port for the command and closes it after.
    [[nodiscard]] bool send_command_reopening(quint8 code);

    // Reports a failed transfer: message, reconnect notice, `transfer_failed` set, port
    // forgotten. The transfer's end does the cleaning up.
    void report_transfer_error(const QString& message);
    // The same with another status text than the request to repeat the transfer.
    void report_transfer_error(const QString& message, const QString& status);

    // Starts a transfer (see Transfer); keep the result for as long as the transfer runs.
    [[nodiscard]] Transfer begin_transfer();
    bool in_transfer() const { return transfer_depth_ > 0; }
    // Locks the window for the transfer (BusyState); unlock() gives it back early where the
    // procedure says so, else the transfer's end does.
    void lock();
    void unlock();

    // Shows (or withdraws) the Cancel button for the rest of the transfer.
    void offer_cancel(CancelOffer offer);
    // The Cancel button, or Ctrl-C in the CLI: the transfer stops at its next block boundary.
    void request_cancel() { cancel_requested_ = true; }
    bool cancel_requested() const { return cancel_requested_; }
    CancelOffer cancel_offer() const { return cancel_offer_; }
    // Asked at each block boundary: true when the transfer is to stop here, which marks it
    // cancelled. Past a point of no return (CancelOffer::too_late) the request waits unheard.
    [[nodiscard]] bool stop_here();
    // Whether the last transfer was stopped by the user; cleared when the next one begins.
    bool transfer_cancelled() const { return transfer_cancelled_; }
    bool transfer_stopped() const { return transfer_failed || transfer_cancelled_; }

    // Where an interrupted sound upload is recorded (see upload_resume.h); empty = nowhere.
    void set_resume_record_path(const QString& path) { resume_record_path_ = path; }
    QString resume_record_path() const { return resume_record_path_; }

private:
    friend class Transfer;
    void end_transfer();

    Frontend& frontend_;
    BusyState& busy_;
    const TextTable& texte_;
    int transfer_depth_ = 0;
    bool locked_ = false;
    bool cancel_requested_ = false;
    bool transfer_cancelled_ = false;
    CancelOffer cancel_offer_ = CancelOffer::none;
    QString resume_record_path_;
};
