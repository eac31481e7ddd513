/*
 * Builds the module's flash contents from a project. load_flashbuffer copies each slot's recording
 * into the sound area at the addresses the last analysis stored, and records which slots it
 * placed. It then rebuilds the configuration block from zeros: one directory_entry per slot, then
 * the CV bytes, then the step-table columns. It finishes by writing the step-table log.
 * log_folder_for chooses the folder that log goes to.
 */
#include "sound/flash_image.h"

#include "core/firmware_versions.h"
#include "core/project.h"
#include "core/safe_file.h"
#include "core/settings.h"
#include "sound/sound_area.h"
#include "sound/wav_header.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Sound kind in byte 7 of a directory entry.
quint8 sound_kind(int slot) {
    if (slot >= 38 && slot <= 52)
        return 4; // the driving sounds of gears 1 to 5
    if (slot >= 53 && slot <= 62)
        return 8; // start, stop and shift sounds
    return 0;
}

// Writes the low 24 bits of value big-endian into e[at..at+2], so 0x012345 gives 01 23 45. In
// load_flashbuffer only placed slots reach it, and placement_ok keeps their ends below
// sound_capacity, so they fit.
void put24(std::array<quint8, 8>& e, int at, qint64 value) {
    e[at] = quint8(value >> 16);
    e[at + 1] = quint8(value >> 8);
    e[at + 2] = quint8(value);
}

// A slot is copied only where the last analysis placed it: in slot order, without overlap,
// inside the sound area. Anything else is a placement from an older pass.
bool placement_ok(const SoundSlot& slot, qint64 next_free) {
    // flash_end is the last byte, inclusive, so a slot takes data_length + 1 bytes. Requiring
    // flash_start >= next_free keeps slots ascending and apart: a slot at 0 with data_length 999
    // ends at 999, so the next may start at 1000 at the earliest.
    return slot.flash_start >= next_free && slot.data_length >= 0 &&
           slot.flash_end == slot.flash_start + slot.data_length &&
           slot.flash_end < sound_capacity && is_admitted_sample_rate(quint32(slot.sample_rate));
}

} // namespace

std::array<quint8, 8> directory_entry(const Project& project, int n, int firmware_version,
                                      bool has_recording) {
    std::array<quint8, 8> e{};
    e[7] = sound_kind(n);
    // Without a placed recording the entry holds only the kind; its addresses, outputs and mode
    // stay zero.
    if (!has_recording)
        return e;
    const SoundSlot& slot = project.slot(n);
    put24(e, 0, slot.flash_start);
    put24(e, 3, slot.flash_end);
    quint8 outputs = quint8(slot.ausgang & 0x7F);
    // A 22,050 Hz recording is flagged in the outputs byte, with the bit chosen by the firmware
    // version.
    if (slot.sample_rate == 22050)
        outputs |= firmware_version >= firmware_versions::transfer_on_open_port ? 0x80 : 0x04;
    e[6] = outputs;
    // The kinds 4 and 8 occupy bits 2 and 3, so adding the two mode bits never carries into them.
    e[7] = quint8(e[7] + (slot.mode & 3));
    return e;
}

FlashBuildReport load_flashbuffer(Project& project, const FlashBuildOptions& options,
                                  FlashImage& image, ConfigBlock& block) {
    FlashBuildReport report;
    std::array<bool, Project::slot_count + 1> placed{};

    // Sound area: one pass of copies straight from the files into the image.
    if (image.bytes.size() < FlashImage::size)
        image.bytes.resize(FlashImage::size, '\0');
    // next_free is one past the last byte placed so far. Because slots are visited in ascending
    // order, placement_ok can reject any slot that overlaps or goes back.
    qint64 next_free = 0;
    image.sound_data_end = 0;
    for (int n = 1; n <= Project::slot_count; ++n) {
        const SoundSlot& slot = project.slot(n);
        if (slot.filename.isEmpty())
            continue;
        // A skipped slot leaves placed[n] false and does not advance next_free, so its directory
        // entry carries no addresses.
        if (!placement_ok(slot, next_free)) {
            report.skipped_slots.append(n);
            continue;
        }
        // The +1 follows from the inclusive flash_end.
        const qint64 count = slot.data_length + 1;
        char* dest = image.bytes.data() + slot.flash_start;
        QFile file(slot.filename);
        bool complete = false;
        // If the file cannot be opened, its area is filled with silence. The slot still counts as
        // placed, so the directory points at that silence, and the report lists it as unreadable.
        if (open_regular_file(file))
            complete = copy_recording(file, slot.data_length, dest, count);
        else
            std::fill(dest, dest + count, fill_byte);
        if (!complete)
            report.unreadable_slots.append(n);
        placed[n] = true;
        next_free = slot.flash_end + 1;
        // Stays 0 when no slot is placed.
        image.sound_data_end = next_free;
    }

    block.bytes.fill('\0', ConfigBlock::size);
    char* b = block.bytes.data();
    for (int n = 1; n <= Project::slot_count; ++n) {
        const auto entry = directory_entry(project, n, options.firmware_version, placed[n]);
        // Slot n's entry sits at (n - 1) * 8, so slot 1 starts at offset 0.
        std::copy(entry.begin(), entry.end(), b + (n - 1) * 8);
    }
    write_cv_bytes(project, options.programm_version, block);

    const StepTables tables = compute_step_tables(project);
    std::copy(tables.sound.begin(), tables.sound.end(), b + ConfigBlock::sound_column);
    std::copy(tables.rate.begin(), tables.rate.end(), b + ConfigBlock::rate_column);
    report.log_written = write_step_table_log(tables, options.log_folder, &report.log_failure);
    return report;
}

QString log_folder_for(const QString& program_folder) {
    // In portable use the log sits beside the program; otherwise it goes in the per-user
    // application data folder, which is created first.
    if (portable_use(program_folder))
        return program_folder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString default_log_folder() {
    return log_folder_for(QCoreApplication::applicationDirPath());
}
