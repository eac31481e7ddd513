#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The port object `Comm1`: the operations of the serial communications control. Failures of
// the port itself (open on a missing device, write on a vanished one) are never reported
// here; the caller reads is_open() afterwards (and open_failure() for why not). A port whose
// device goes away closes itself and says so with ready_read().
class SerialPort : public QObject {
    Q_OBJECT
public:
    enum class OpenFailure { None, PermissionDenied, Busy, NoSuchDevice, Other };

    using QObject::QObject;
    ~SerialPort() override = default;

    // `CommPort`: the device to use; ignored while the port is open.
    virtual void set_port(const QString& device) = 0;
    virtual QString port() const = 0;
    // `Settings`: "115200,N,8,1".
    virtual void set_settings(const QString& settings) = 0;
    // `PortOpen` = true / false; read back with is_open().
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // `Output`.
    virtual void write(const QByteArray& bytes) = 0;
    // `InBufferCount` and `Input`.
    virtual qint64 bytes_waiting() = 0;
    virtual QByteArray read_all() = 0;

    // Why the last open() left the port closed, and the system's words for it.
    virtual OpenFailure open_failure() const { return OpenFailure::None; }
    virtual QString open_failure_text() const { return {}; }
    // Drops whatever waits in the input, the driver's buffer included.
    virtual void discard_input() { read_all(); }

Q_SIGNALS:
    // Bytes have arrived (or the port has gone away); the receiver then asks bytes_waiting().
    void ready_read();
};
