/*
 * Keeps the whole chip as one QByteArray that starts all 0xFF, the erased state. write ANDs each
 * byte into it so bits only ever clear, erase_sector brings one sector back to 0xFF, and load
 * copies bytes in without that rule. Every access takes its address modulo flash_size, so a run
 * past the end goes on at address 0.
 */
#include "sim/lib/nor_flash.h"

#include "core/safe_file.h"
#include "sim/lib/sim_protocol.h"

namespace kora8 {

NorFlash::NorFlash() : bytes_(int(flash_size), char(0xFF)) {}

quint32 NorFlash::size() {
    return flash_size;
}

quint32 NorFlash::sector_start(quint32 address) {
    address %= flash_size;
    // Example: 0x3F2345 lies in the 8 KB area, and 0x3F2345 % 0x2000 is 0x345, giving 0x3F2000;
    // 0x12345 lies below it and gives 0x10000.
    return address - address % sector_length(address);
}

quint32 NorFlash::sector_length(quint32 address) {
    return address % flash_size < small_sector_start ? big_sector : small_sector;
}

quint32 NorFlash::erase_sector(quint32 address) {
    const quint32 start = sector_start(address);
    std::fill(bytes_.begin() + start, bytes_.begin() + start + sector_length(start), char(0xFF));
    return start;
}

int NorFlash::write(quint32 address, const char* data, int length) {
    char* flash = bytes_.data();
    int unerased = 0;
    for (int i = 0; i < length; ++i) {
        char& cell = flash[(address + quint32(i)) % flash_size];
        cell &= data[i];
        // Example: a cell holding 0x0F written with 0xF0 becomes 0x00, which differs from 0xF0 and
        // so counts as unerased.
        if (cell != data[i])
            ++unerased;
    }
    return unerased;
}

QByteArray NorFlash::read(quint32 address, int length) const {
    QByteArray out(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        out[i] = bytes_[int((address + quint32(i)) % flash_size)];
    return out;
}

void NorFlash::load(quint32 address, const QByteArray& data) {
    for (int i = 0; i < data.size(); ++i)
        bytes_[int((address + quint32(i)) % flash_size)] = data[i];
}

bool NorFlash::save(const QString& path, QString* error) const {
    const QString failure = write_file_whole(path, bytes_);
    if (error)
        *error = failure;
    return failure.isEmpty();
}

} // namespace kora8
