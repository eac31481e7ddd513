#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kora8 {

// The module's 4 MB NOR flash: an erase sets a whole sector to 0xFF, a write can only clear
// bits, so writing over unerased data leaves the AND of old and new. Addresses are taken
// modulo the chip size, as the chip ignores the address lines it does not have.
class NorFlash {
public:
    NorFlash();

    // Erases the sector holding `address` (64 KB below 0x3F0000, 8 KB above); returns its start.
    quint32 erase_sector(quint32 address);
    // Returns how many bytes asked for a bit that only an erase could set (and so differ
    // from the data written).
    int write(quint32 address, const char* data, int length);
    int write(quint32 address, const QByteArray& data) {
        return write(address, data.constData(), int(data.size()));
    }
    QByteArray read(quint32 address, int length) const;
    quint8 at(quint32 address) const { return quint8(bytes_[int(address % size())]); }

    // Replaces the contents from `address` as they stand, without NOR rules (a chip image).
    void load(quint32 address, const QByteArray& data);
    const QByteArray& bytes() const { return bytes_; }
    static quint32 size();

    static quint32 sector_start(quint32 address);
    static quint32 sector_length(quint32 address);

    // Writes the whole chip to `path` (through a temporary file renamed over it).
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QByteArray bytes_;
};

} // namespace kora8
