/*
 * Implements the SerialPort interface on a QSerialPort member. The device name and the line
 * settings are kept in fields beside that member, and the reason the last open failed is kept for
 * open_failure() and open_failure_text().
 */
#pragma once

#include "link/serial_port.h"

#include <QSerialPort>

// `Comm1` on a real (or pseudo-) terminal through QSerialPort.
class QtSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject* parent = nullptr);

    void set_port(const QString& device) override;
    QString port() const override { return device_; }
    void set_settings(const QString& settings) override;
    void open() override;
    void close() override;
    bool is_open() const override { return port_.isOpen(); }
    void write(const QByteArray& bytes) override;
    qint64 bytes_waiting() override;
    QByteArray read_all() override;
    OpenFailure open_failure() const override { return failure_; }
    QString open_failure_text() const override { return failure_text_; }
    void discard_input() override;

private:
    void on_error(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString device_;
    // The line starts at 115200 baud, no parity, eight data bits and one stop bit, which matches
    // the settings string "115200,N,8,1".
    qint32 baud_ = 115200;
    QSerialPort::Parity parity_ = QSerialPort::NoParity;
    QSerialPort::DataBits data_bits_ = QSerialPort::Data8;
    QSerialPort::StopBits stop_bits_ = QSerialPort::OneStop;
    OpenFailure failure_ = OpenFailure::None;
    QString failure_text_;
};
