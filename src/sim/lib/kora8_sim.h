#pragma once

#include "sim/lib/diagnostics_state.h"
#include "sim/lib/fault_plan.h"
#include "sim/lib/frame_log.h"
#include "sim/lib/frame_parser.h"
#include "sim/lib/nor_flash.h"
#include "sim/lib/pseudo_terminal.h"

#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

class QSocketNotifier;

// A software KORA-8 module on a pseudo-terminal.
//
//     Kora8Sim sim;                      // lives in this thread's event loop
//     sim.set_firmware_version(109);     // identification "KORA-8 V1.09 "
//     sim.add_fault(*kora8::FaultSpec::parse("erase:2:silent"));
//     sim.start();                       // then open sim.device_path() with QSerialPort
//     ... run the client; it may wait in a local QEventLoop ...
//     sim.flash().read(0x3FE000, 1536); sim.frame_lines(); // "AA 08 00", "block: ..."
//
// A client that blocks its thread while it waits needs the module on another thread:
// Kora8SimThread (kora8_sim_thread.h). The program kora8-sim wraps the same class.
//
// It answers every command frame as the module does, keeps a 4 MB NOR flash, and can
// misbehave on purpose (faults, fault_plan.h). Everything runs from socket notifiers in the
// event loop of the thread it lives in, so a client in the same thread that waits in a
// local event loop still gets its answers. Frames that break the frame table stay
// unanswered and are listed in violations().
//
// Pacing: with a byte rate set, both directions behave like a serial wire of that speed.
// Each received byte takes 1/rate s to arrive (a frame counts as received when its last
// byte has); each reply is written when its last byte would have arrived at the client.
// Frames are handled one after the other; an erase keeps the module busy for the erase
// time before it answers.
class Kora8Sim : public QObject {
    Q_OBJECT
public:
    explicit Kora8Sim(QObject* parent = nullptr);
    ~Kora8Sim() override;

    // Opens the pseudo-terminal; the module answers from then on. Called again (after the
    // line closed, say), it plugs the module in anew on a new device; flash, settings, the
    // log and the fault counts stay.
    bool start(QString* error = nullptr);
    QString device_path() const { return pty_.slave_path(); }
    bool link_to(const QString& path, QString* error = nullptr);
    bool is_open() const { return pty_.is_open(); }
    // The line goes away (as the closed-line fault does): clients see the device vanish.
    void close_line();

    // 130 for V1.30. Sets the identification text too, unless one was set explicitly; from
    // 110 the module knows the 0x0A blocks, from 120 it answers diagnostics with 60 bytes.
    void set_firmware_version(int version);
    int firmware_version() const { return firmware_version_; }
    // The 13 characters after the echo of 0x01, cut or filled with blanks to 13.
    void set_identification(const QByteArray& text);
    QByteArray identification() const { return identification_; }
    // How long an erase keeps the module busy before it answers. A real chip takes about a
    // second for a 64 KB sector; the default is short so that tests stay quick.
    static constexpr double default_erase_time = 0.02;
    void set_erase_time(double seconds) { erase_ns_ = qint64(seconds * 1e9); }
    double erase_time() const { return double(erase_ns_) / 1e9; }
    // Bytes per second on the simulated wire (11,520 models 115,200 baud); 0 (the default)
    // = unpaced, as fast as the pseudo-terminal carries them.
    void set_byte_rate(double bytes_per_second) { byte_rate_ = bytes_per_second; }
    double byte_rate() const { return byte_rate_; }
    // Silence after which an unfinished frame is dropped (default 1 s, as the module).
    void set_unfinished_frame_time(double seconds) {
        unfinished_timer_.setInterval(int(seconds * 1000));
    }

    void add_fault(const kora8::FaultSpec& spec) { faults_.add(spec); }
    void clear_faults() { faults_.clear(); }

    kora8::NorFlash& flash() { return flash_; }
    const kora8::NorFlash& flash() const { return flash_; }
    bool dump_flash(const QString& path, QString* error = nullptr) const {
        return flash_.save(path, error);
    }

    const kora8::FrameLog& frame_log() const { return log_; }
    QStringList frame_lines() const { return log_.lines(); }
    void clear_frame_log() { log_.clear(); }
    bool set_log_file(const QString& path, bool with_times = false, QString* error = nullptr) {
        return log_.set_file(path, with_times, error);
    }

    // The variables that 0x11 returns (diagnostics and debugger): base values by reply
    // position or name, or a script of replies; see DiagnosticsState.
    kora8::DiagnosticsState& diagnostics() { return diagnostics_; }

    // What the module saw that breaks the frame table or the flash's rules, one line each:
    // bytes outside any frame, unknown commands, counts or addresses out of range, writes,
    // reads and blocks that would run past the end of the flash (all left unanswered and
    // not carried out), a frame left unfinished for 1 s (dropped), and writes over bits that
    // were not erased (carried out as the chip does). A correct client leaves this empty.
    const QStringList& violations() const { return violations_; }
    void clear_violations() { violations_.clear(); }

    // Bytes lost since a "nobuffer" fault: they arrived while a reply was being sent.
    qint64 lost_bytes() const { return lost_bytes_; }
    int installs() const { return installs_; } // 0x09 frames carried out
    int copies() const { return copies_; }     // 0x0B frames carried out

Q_SIGNALS:
    void received(const QByteArray& bytes); // every frame, block and stray run, as logged
    void fault_fired(const QString& description);
    void violation(const QString& description);
    void line_closed();
    void client_gone(); // the client closed the device; its half frame is forgotten
    void install_requested();

private:
    struct Outcome {
        QByteArray reply;
        qint64 work_ns = 0;
        int block_length = 0; // an accepted 0x0A: the raw block that follows
    };
    struct Scheduled {
        qint64 due_ns;
        QByteArray bytes;
        bool close = false;
    };

    void on_readable();
    void take_bytes(const QByteArray& bytes);
    void on_writable();
    void on_watch();
    void take_unbuffered(const char* bytes, qsizetype n, qint64 wire_from, qint64 now);
    void on_timer();
    void take_items(bool settle_pattern);
    void drop_unfinished_frame();
    void handle(const kora8::ReceivedItem& item);
    void handle_frame(const QByteArray& frame, std::optional<kora8::FaultKind> fault);
    void handle_block(const QByteArray& block, std::optional<kora8::FaultKind> fault);
    Outcome execute(const QByteArray& frame, bool carry_out);
    void schedule(const QByteArray& reply, qint64 work_ns);
    void schedule_close();
    void pump();
    void send(const QByteArray& bytes);
    void client_left();
    void note_violation(const QString& description);
    void write_flash(quint32 address, const QByteArray& data);
    qint64 byte_time_ns(qsizetype bytes) const;

    kora8::PseudoTerminal pty_;
    std::unique_ptr<QSocketNotifier> read_notifier_;
    std::unique_ptr<QSocketNotifier> write_notifier_;
    std::unique_ptr<QSocketNotifier> watch_notifier_;
    std::unique_ptr<QSocketNotifier> timer_notifier_;
    int timer_fd_ = -1;
    QTimer pattern_timer_;
    QTimer unfinished_timer_;

    kora8::NorFlash flash_;
    kora8::FrameParser parser_;
    kora8::FaultPlan faults_;
    kora8::FrameLog log_;
    kora8::DiagnosticsState diagnostics_;

    int firmware_version_ = 130;
    QByteArray identification_;
    bool identification_set_ = false;
    qint64 erase_ns_ = qint64(default_erase_time * 1e9);
    double byte_rate_ = 0;

    std::optional<kora8::FaultKind> block_fault_; // armed by a checksum fault on 0x0A
    std::optional<kora8::FaultKind> reply_fault_; // delay, twice or garbage: the reply only
    qint64 reply_delay_ns_ = 0;
    quint32 block_address_ = 0;
    QStringList violations_;
    int installs_ = 0;
    int copies_ = 0;

    qint64 started_ns_ = 0;
    qint64 arrival_ns_ = 0;  // when the bytes read last have fully arrived
    qint64 rx_free_ns_ = 0;  // the receive wire is busy until then
    qint64 send_lag_ns_ = 0; // how late the last paced reply went out
    qint64 tx_free_ns_ = 0;
    qint64 busy_until_ns_ = 0;
    bool unbuffered_ = false; // a "nobuffer" fault fired: bytes arriving while sending are lost
    qint64 sending_from_ns_ = 0;
    qint64 sending_until_ns_ = -1;
    qint64 lost_bytes_ = 0;
    std::deque<Scheduled> queue_;
    QByteArray outbox_;
};
