#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The frames a module logs ("AA 05 3F 00 00 3A ..") for a whole firmware update of `image`
// (the 28,672 decoded bytes): begin, identification, the four staging sectors erased, the
// image but its last byte in writes of 58 and read-back requests of 63 bytes, install.
inline QStringList firmware_update_frames(const QByteArray& image) {
    constexpr int staging = 0x3F0000;
    constexpr int staged = 28671;
    auto line = [](QByteArray bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); };
    auto head = [](char code, int address, int n) {
        QByteArray f{"\xAA"};
        f.append(code).append(char(address >> 16)).append(char(address >> 8)).append(char(address));
        if (n > 0)
            f.append(char(n));
        return f;
    };
    QStringList frames{QStringLiteral("AA 08 00"), QStringLiteral("AA 01")};
    for (int sector = 0; sector < 4; ++sector)
        frames.append(line(head(0x03, staging + sector * 0x2000, 0)));
    for (int off = 0; off < staged; off += 58) {
        const int n = qMin(58, staged - off);
        frames.append(line(head(0x05, staging + off, n) + image.mid(off, n)));
    }
    for (int off = 0; off < staged; off += 63)
        frames.append(line(head(0x07, staging + off, qMin(63, staged - off))));
    frames.append(QStringLiteral("AA 09"));
    return frames;
}
