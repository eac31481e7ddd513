#pragma once

// The module's flash as the PC lays it out: the sound area, the configuration block with its
// sound directory and CV bytes, and the driving-sound step tables.

#include "core/program_version.h"
#include "sound/memory_gauge.h"
#include "sound/sound_analysis.h"
#include "sound/step_tables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

class Project;

inline constexpr qint64 config_block_address = 0x3FE000;

// Addresses 0 to 0x3FE000 of the module's flash. Created once and never cleared: bytes that
// the last build did not write keep what they held (a firmware update uses 0x3F0000 up).
struct FlashImage {
    static constexpr qint64 size = config_block_address + 1;

    FlashImage() : bytes(size, '\0') {}

    QByteArray bytes;
    qint64 sound_data_end = 0; // one past the last sound byte of the last build
};

// The configuration block: 8,192 bytes, of which the first 1,536 go to 0x3FE000.
struct ConfigBlock {
    static constexpr int size = 8192;
    static constexpr int uploaded_size = 1536;
    static constexpr int cv_offset = 412; // CV n at n + 412
    static constexpr int sound_column = 1024;
    static constexpr int rate_column = 1280;

    ConfigBlock() : bytes(size, '\0') {}

    QByteArray bytes;

    QByteArray uploaded() const { return bytes.left(uploaded_size); }
    quint8 at(int offset) const { return quint8(bytes[offset]); }
    quint8 cv(int n) const { return at(n + cv_offset); }
};

struct FlashBuildOptions {
    int firmware_version = 0;                                    // 130 = 1.30; 0 = none known
    std::array<quint8, 3> programm_version = ::programm_version; // CV 143 to 145
    QString log_folder; // where fahrstufen.log goes; empty = no log
};

struct FlashBuildReport {
    QList<int> unreadable_slots; // file vanished or changed since the analysis: silence
    QList<int> skipped_slots;    // placement not from a current analysis: left out
    bool log_written = false;
    QString log_failure; // why not, with the path
};

// Fills the sound area of `image` and rebuilds `block` from the project as the last
// `analyse_sounds` left it; rewrites the change points beyond the gear counts.
FlashBuildReport load_flashbuffer(Project& project, const FlashBuildOptions& options,
                                  FlashImage& image, ConfigBlock& block);

// The byte the module reads after a data chunk that ends the file: silence.
inline constexpr char fill_byte = char(0x80);

// The 8-byte directory entry of one slot.
std::array<quint8, 8> directory_entry(const Project& project, int slot, int firmware_version,
                                      bool has_recording);

// The volume byte (CV149) the module receives for a volume in percent, before the byte limit.
int volume_module_value(int volume);

// Writes the CV bytes of the block (offsets 512 to 689) from the project.
void write_cv_bytes(const Project& project, const std::array<quint8, 3>& programm_version,
                    ConfigBlock& block);

// Folder for fahrstufen.log: `program_folder` in portable use (a soundmodul.ini beside the
// program), else the per-user data folder (created when missing).
QString log_folder_for(const QString& program_folder);
// The same for the program's own folder.
QString default_log_folder();
