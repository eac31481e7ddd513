#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

// How the debugger window reads its hex fields and shows the module's variables.
namespace debugger {

// The leading hex digits of `text` as a number (0 when there are none), as the hex entry
// fields are read.
quint32 hex_value(const QString& text);
// `txt_adr`: characters 1-2, 3-4 and 5-6 are the address bytes A2, A1 and A0.
quint32 address_of(const QString& txt_adr);

// Eight characters "0" or "1", bit 7 first.
QString bits_text(quint8 value);
// A value above 127 as "-" and 256 - value, otherwise decimal.
QString signed_text(quint8 value);
// Upper-case hex without a leading zero.
QString hex_text(quint8 value);
// The 13 characters after the echo (what arrived of them).
QString identification_text(const QByteArray& reply);

// The variables reply (40 bytes): the texts of txt_variable(1) to (18) and of txt_nautic.
struct Variables {
    std::array<QString, 18> txt_variable;
    QString txt_nautic;
};
Variables variables_of(const QByteArray& reply);

// "Sector s: d" CR LF CR LF "Maximum: Sector m: dmax", durations "0.000" in seconds.
QString flash_test_line(int sector, double seconds, int max_sector, double max_seconds,
                        QChar decimal);

} // namespace debugger
