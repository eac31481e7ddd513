#pragma once

#include "core/busy_state.h"
#include "fake_frontend.h"
#include "link/module_link.h"
#include "link/serial_port.h"
#include "text/text_table.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// A scripted port object for unit tests. Writes go to the responder of the device that is
// open; its reply arrives later from the event loop (after `delay_ms`), as from a real line.
// Everything that happens is noted in `log` in a readable form:
//   "open DEV", "open failed DEV", "close", a frame as hex ("AA 08 00"; a write frame as its
//   header and "+N" data bytes; a block announcement as its seven bytes), "data N" for raw
//   bytes, and whatever the test notes itself (the busy state, say).
// (No Q_OBJECT of its own: it adds no signals, and so the fuzz target can compile it as it is.)
class FakeSerialPort : public SerialPort {
public:
    struct Reply {
        QByteArray bytes;
        int delay_ms = 0;
        bool vanish = false; // the line goes away instead of answering
    };
    // Called with every write on an open port; returns what the device answers.
    using Responder = std::function<Reply(const QByteArray& written)>;

    // Devices that open; a device not listed stays closed. Each may have a responder.
    QSet<QString> devices;
    QHash<QString, Responder> responders;
    // Why a device that does not open fails (NoSuchDevice unless given).
    QHash<QString, OpenFailure> open_failures;
    QStringList log;
    QList<QByteArray> writes; // every write on an open port, in order

    void add_device(const QString& device, Responder responder = {});
    void note(const QString& entry) { log.append(entry); }
    // Bytes arriving without a write before them: after `delay_ms` from the event loop, or
    // at once (arrive).
    void deliver(const QByteArray& bytes, int delay_ms = 0);
    void arrive(const QByteArray& bytes);
    // The device disappears: the port closes, the device no longer opens.
    void vanish();
    // Only the frames and data of the log, without opens, closes and notes.
    QStringList wire() const;

    static QString describe(const QByteArray& written);

    void set_port(const QString& device) override;
    QString port() const override { return device_; }
    void set_settings(const QString& settings) override { settings_ = settings; }
    QString settings() const { return settings_; }
    void open() override;
    void close() override;
    bool is_open() const override { return open_; }
    void write(const QByteArray& bytes) override;
    qint64 bytes_waiting() override { return open_ ? inbox_.size() : 0; }
    QByteArray read_all() override;
    OpenFailure open_failure() const override { return failure_; }

private:
    QString device_;
    QString settings_;
    bool open_ = false;
    OpenFailure failure_ = OpenFailure::None;
    int generation_ = 0; // replies scheduled before a close are dropped
    QByteArray inbox_;
};

// Reply is a column type of data-driven tests.
Q_DECLARE_METATYPE(FakeSerialPort::Reply)

// A module in miniature behind the fake port: echoes every command, answers 0x01 with its
// identification and a data block after 0x0A with the block's checksum. `fault` may replace
// the answer to the n-th (from 1) write of a kind, counted by `counts`.
class FakeModule {
public:
    QByteArray identification = QByteArrayLiteral("KORA-8 V1.30 ");
    int delay_ms = 0;

    FakeSerialPort::Reply answer(const QByteArray& written);
    FakeSerialPort::Responder responder() {
        return [this](const QByteArray& w) { return answer(w); };
    }

    // A fault at the n-th write whose description starts with `prefix` ("AA 03", "data").
    struct Fault {
        QString prefix;
        int nth = 1;
        FakeSerialPort::Reply reply; // what is answered instead
        int seen = 0;
    };
    QList<Fault> faults;

private:
    bool block_expected_ = false;
};

// A front end that also keeps the progress captions.
class CaptionFrontend : public FakeFrontend {
public:
    QStringList captions;
    void show_progress(const QString& caption, int value, int maximum) override {
        captions.append(caption);
        FakeFrontend::show_progress(caption, value, maximum);
    }
};

// A busy state that notes "busy" and "idle" in the port's log, so that tests see the lock
// between the frames.
class NotingBusy : public BusyState {
public:
    explicit NotingBusy(FakeSerialPort& port) : port_(port) {}
    void enter_busy() override {
        BusyState::enter_busy();
        port_.note(QStringLiteral("busy"));
    }
    void leave_busy() override {
        BusyState::leave_busy();
        port_.note(QStringLiteral("idle"));
    }

private:
    FakeSerialPort& port_;
};

// A ModuleLink on a fake port with a fake module on candidate port 1 ("/dev/fake1").
struct FakeLink {
    FakeSerialPort port;
    FakeModule module;
    CaptionFrontend frontend;
    NotingBusy busy{port};
    TextTable texte;
    ModuleLink link;

    static inline const QString device = QStringLiteral("/dev/fake1");

    // The candidates are `device` alone unless `setup` names others.
    explicit FakeLink(int firmware_version = 130, LinkSetup setup = {})
        : link(port, frontend, busy, texte, with_device(std::move(setup))) {
        port.add_device(device, module.responder());
        link.module_found(1, firmware_version);
    }
    // Messages shown with the transfer-error title.
    int error_reports() const;

private:
    static LinkSetup with_device(LinkSetup setup) {
        if (setup.candidates.isEmpty())
            setup.candidates = QStringList{device};
        return setup;
    }
};
