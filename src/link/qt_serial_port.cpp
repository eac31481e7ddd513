/*
 * QtSerialPort adapts QSerialPort to the SerialPort interface. The device name and line settings
 * are held until open() applies them. A failed open is recorded as a classified reason together
 * with Qt's text. Traffic and events go to frame_trace, and readyRead is forwarded as ready_read.
 * A fatal port error closes the port and emits ready_read, so a reader waiting for a reply wakes
 * up and finds the port closed.
 */
#include "link/qt_serial_port.h"

#include "link/frame_trace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace {

// QSerialPort reports a port held by another program and one the user may not open alike.
SerialPort::OpenFailure classify(QSerialPort::SerialPortError error, const QString& device) {
    // A device file that no longer exists counts as missing whatever the error. When the user has
    // read and write access, a permission error is taken to mean that another program holds the
    // port.
    if (error == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device))
        return SerialPort::OpenFailure::NoSuchDevice;
    if (error == QSerialPort::PermissionError) {
        const bool allowed = ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
        return allowed ? SerialPort::OpenFailure::Busy : SerialPort::OpenFailure::PermissionDenied;
    }
    return SerialPort::OpenFailure::Other;
}

} // namespace

QtSerialPort::QtSerialPort(QObject* parent) : SerialPort(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::ready_read);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::on_error);
}

// Ignored while the port is open, so an open port always stays on the device it was opened with.
void QtSerialPort::set_port(const QString& device) {
    if (!port_.isOpen())
        device_ = device;
}

// Parses text such as "9600,e,7,2" into 9600 baud, even parity, 7 data bits and two stop bits.
// Text without exactly four parts changes nothing. Otherwise each unreadable field falls back on
// its own: a bad baud rate keeps the previous one, an unknown parity means none, data bits outside
// 5..8 mean 8, and anything but "2" means one stop bit.
void QtSerialPort::set_settings(const QString& settings) {
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4)
        return;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (ok && baud > 0)
        baud_ = baud;
    const QString parity_text = parts[1].trimmed().toUpper();
    const QChar parity = parity_text.isEmpty() ? QLatin1Char('N') : parity_text.at(0);
    parity_ = parity == QLatin1Char('E')   ? QSerialPort::EvenParity
              : parity == QLatin1Char('O') ? QSerialPort::OddParity
                                           : QSerialPort::NoParity;
    const int bits = parts[2].trimmed().toInt();
    data_bits_ = bits >= 5 && bits <= 8 ? QSerialPort::DataBits(bits) : QSerialPort::Data8;
    stop_bits_ =
        parts[3].trimmed() == QLatin1String("2") ? QSerialPort::TwoStop : QSerialPort::OneStop;
    // An open port takes the new settings at once; a closed one takes them on the next open().
    if (port_.isOpen()) {
        port_.setBaudRate(baud_);
        port_.setParity(parity_);
        port_.setDataBits(data_bits_);
        port_.setStopBits(stop_bits_);
    }
}

// Does nothing without a device name. The failure fields are reset on every attempt, so they
// always describe the last open. The error is cleared after it is recorded, so it does not linger
// into the next use of the port.
void QtSerialPort::open() {
    if (port_.isOpen() || device_.isEmpty())
        return;
    port_.setPortName(device_);
    port_.setBaudRate(baud_);
    port_.setParity(parity_);
    port_.setDataBits(data_bits_);
    port_.setStopBits(stop_bits_);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    failure_ = OpenFailure::None;
    failure_text_.clear();
    if (port_.open(QIODevice::ReadWrite)) {
        frame_trace::event(QStringLiteral("open ") + device_);
    } else {
        failure_ = classify(port_.error(), device_);
        failure_text_ = port_.errorString();
        frame_trace::event(QStringLiteral("open failed ") + device_ + QStringLiteral(": ") +
                           failure_text_);
        port_.clearError();
    }
}

void QtSerialPort::discard_input() {
    if (!port_.isOpen())
        return;
    port_.clear(QSerialPort::Input);
    // Bytes already buffered by QSerialPort are read and thrown away without being traced.
    port_.readAll();
}

void QtSerialPort::close() {
    if (port_.isOpen()) {
        port_.close();
        frame_trace::event(QStringLiteral("close"));
    }
}

void QtSerialPort::write(const QByteArray& bytes) {
    if (!port_.isOpen())
        return;
    frame_trace::sent(bytes);
    port_.write(bytes);
    // Hand the bytes to the driver now rather than on the next pass of the event loop.
    port_.flush();
}

qint64 QtSerialPort::bytes_waiting() {
    return port_.isOpen() ? port_.bytesAvailable() : 0;
}

QByteArray QtSerialPort::read_all() {
    if (!port_.isOpen())
        return {};
    const QByteArray bytes = port_.readAll();
    frame_trace::received(bytes);
    return bytes;
}

// Errors that belong to an open attempt or a single call are left to their callers. Any other
// error is treated as the device going away.
void QtSerialPort::on_error(QSerialPort::SerialPortError error) {
    if (error != QSerialPort::NoError)
        frame_trace::event(QStringLiteral("port error: ") + port_.errorString());
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::UnsupportedOperationError:
    case QSerialPort::NotOpenError:
        return;
    default:
        // The device went away (a pulled cable, the far end of a pseudo-terminal closed):
        // close it so that its notifier cannot fire endlessly, and wake whoever awaits a reply.
        port_.clearError();
        if (port_.isOpen()) {
            port_.close();
            // Emitted only when the port was open, so rs232_in wakes, sees the port closed and
            // returns the time-out reply at once.
            Q_EMIT ready_read();
        }
        return;
    }
}
