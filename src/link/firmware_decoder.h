#pragma once

#include "core/settings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// The key of the firmware files: exponent and modulus as hex strings (as the settings hold
// them) and the four bytes that a genuine image carries at offsets 3 to 6.
struct FirmwareKey {
    QString exponent = QStringLiteral("B");
    QString modulus = QStringLiteral("9DEF2306837021");
    std::array<std::uint8_t, 4> check{0x4B, 0x38, 0x46, 0x57};

    // The key of [FIRMWARE] in the settings; check bytes of another length than four are
    // not taken.
    static FirmwareKey from_settings(const Settings& settings);
};

namespace firmware {
constexpr int file_bytes = 0xE000; // what is read of a firmware file
constexpr int block_bytes = 8;     // one encoded block
constexpr int block_count = file_bytes / block_bytes;
constexpr int image_bytes = block_count * 4;
constexpr int check_offset = 3;
} // namespace firmware

// Reads at most the first 57,344 bytes of a firmware file; empty when it cannot be read.
QByteArray read_firmware_file(const QString& path);

// Decodes the 7,168 blocks of `file` into the 28,672-byte image; each block is raised to the
// key's exponent modulo its modulus and gives the last four bytes of the result. Empty when
// `file` holds fewer than 57,344 bytes (nothing is read past its end); later bytes are ignored.
// `after_block` is called with the block's number after each block.
QByteArray decode_firmware(const QByteArray& file, const FirmwareKey& key,
                           const std::function<void(int)>& after_block = {});

// Whether bytes 3 to 6 of the decoded image are the key's check bytes.
bool firmware_check_ok(const QByteArray& image, const FirmwareKey& key);
