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

// What the search's offer of a firmware update does when the user accepts it.
enum class UpdateOffer {
    run,      // runs the owner's update (LinkSetup::firmware_update)
    withheld, // only takes the firmware as current: an update that searches goes on alone
};

// What the owner gives the link once, when it makes it.
struct LinkSetup {
    // The ports the search may try; port number n is entry n - 1 (see candidate_ports.h).
    QStringList candidates;
    // The `NORVATEC` edition shows another device label after the search.
    bool norvatec = false;
    // Runs the firmware update with the given file; the search calls it when the user accepts
    // the update it offers. Empty: the offer's Yes does nothing but set the version.
    std::function<void(const QString& path)> firmware_update;
    // The file the search's offer installs; empty = "Firmware-Update.bin" beside the program.
    QString firmware_file;
};

// The link to the module: the port object `Comm1`, the link state, and the primitives every
// exchange is built from. One instance, owned by whoever owns the project (the main window,
// a CLI command, a test).
class ModuleLink {
public:
    // What rs232_in returns when the reply did not arrive in time.
    static const QByteArray timeout_reply;
    static constexpr const char* line_settings = "115200,N,8,1";

    ModuleLink(SerialPort& port, Frontend& frontend, BusyState& busy, const TextTable& texte,
               LinkSetup setup = {});
    // The owner's set-up where it cannot be given at construction (the window that runs the
    // update is made after the session that holds the link); before the first transfer.
    void set_up(LinkSetup setup) { setup_ = std::move(setup); }
    // The owner of the update goes before the link: the search's offer then only sets the version.
    void withdraw_firmware_update() { setup_.firmware_update = nullptr; }

    // `Comm1`, for the procedures that send and receive the bytes themselves.
    SerialPort& port() { return Comm1; }
    bool port_open() const { return Comm1.is_open(); }
    void close_port() { Comm1.close(); }

    // Where the module is: its number in `candidates` (1..n), 0 = none known; and the firmware
    // it reported, 130 for 1.30, 0 = none. Read them again after every wait.
    quint8 module_port() const { return module_port_; }
    qint32 firmware_version() const { return firmware_version_; }
    const QStringList& candidates() const { return setup_.candidates; }
    bool norvatec() const { return setup_.norvatec; }

    // Applies [RS232] PORT (already read by the leading-digits rule) and DEVICE from the
    // settings: a port fixed either way is used without a search, as firmware 1.30.
    void apply_port_settings(int port, const QString& device);
    // The module is on `device` alone (a command's --port DEV, a test's module): the search
    // tries that port only, and a transfer uses it as port 1 with `firmware` (0: not yet
    // identified).
    void module_at(const QString& device, qint32 firmware = 0);
    // The search (or a probe) identified the module on port number `port`.
    void module_found(quint8 port, qint32 firmware);
    // Neither place nor firmware known any more: the next transfer searches.
    void forget_module();
    // The user accepted the search's offer of an update: takes the firmware as current after
    // running the owner's update with the set-up's file, unless the offer is withheld.
    void accept_firmware_offer(UpdateOffer offer);

    // The last transfer failed (report_transfer_error); cleared when the next one begins.
    bool transfer_failed() const { return transfer_failed_; }
    // The test mode of the diagnostics window, entered by its hidden key; a failed transfer
    // leaves it.
    bool pruefmodus() const { return pruefmodus_; }
    void enter_pruefmodus() { pruefmodus_ = true; }
    // Scales the pauses and time-outs; 1 in use, smaller in tests (see link_timing.h).
    const LinkTiming& timing() const { return timing_; }
    void set_timing(const LinkTiming& timing) { timing_ = timing; }
    // Read back what an upload wrote before its end command (the user's opt-in).
    bool verify_after_upload() const { return verify_after_upload_; }
    void set_verify_after_upload(bool on) { verify_after_upload_ = on; }
    // Whether each read request waits for the reply before it: from when a reply came late
    // with requests ahead (or a probe saw the module lose one) until the port opens again.
    bool one_request_at_a_time() const { return one_request_at_a_time_; }
    void take_one_request_at_a_time() { one_request_at_a_time_ = true; }

    Frontend& frontend() { return frontend_; }
    BusyState& busy() { return busy_; }
    const TextTable& texte() const { return texte_; }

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

    // Collects the reply: at least `menge` bytes, or timeout_reply after `max_time` seconds,
    // or at once when the port is closed or goes away meanwhile.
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
    // forgotten, `pruefmodus` left. The transfer's end does the cleaning up.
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
    bool transfer_stopped() const { return transfer_failed_ || transfer_cancelled_; }

    // Where an interrupted sound upload is recorded (see upload_resume.h); empty = nowhere.
    void set_resume_record_path(const QString& path) { resume_record_path_ = path; }
    QString resume_record_path() const { return resume_record_path_; }

private:
    friend class Transfer;
    void end_transfer();

    SerialPort& Comm1;
    Frontend& frontend_;
    BusyState& busy_;
    const TextTable& texte_;
    LinkSetup setup_;
    quint8 module_port_ = 0;
    qint32 firmware_version_ = 0;
    bool transfer_failed_ = false;
    bool pruefmodus_ = false;
    LinkTiming timing_ = LinkTiming::from_environment();
    bool verify_after_upload_ = false;
    bool one_request_at_a_time_ = false;
    int transfer_depth_ = 0;
    bool locked_ = false;
    bool cancel_requested_ = false;
    bool transfer_cancelled_ = false;
    CancelOffer cancel_offer_ = CancelOffer::none;
    QString resume_record_path_;
};
