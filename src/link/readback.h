#pragma once

// Reading the module back with frame 0x07: checking an upload, taking over the
// configuration of a module, backing up a whole module into a project.

#include "sound/config_decode.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

class ModuleLink;
class UploadImage;

// Told the progress (caption with the time left, value, maximum) every few frames; true
// cancels the read.
using ReadStep = std::function<bool(const QString& caption, int value, int maximum)>;

// Reads flash in 63-byte frames on the open port and shows progress with the time left over
// everything it is told to read.
class FlashReader {
public:
    FlashReader(ModuleLink& link, qint64 total, ReadStep step = {});

    // The bytes, or nothing after a failure (reported) or a cancel (cancelled() is true then).
    std::optional<QByteArray> read(quint32 address, qint64 count);
    bool cancelled() const { return cancelled_; }

private:
    bool show_progress(); // true: cancelled

    ModuleLink& link_;
    qint64 total_;
    qint64 done_ = 0;
    ReadStep step_;
    bool cancelled_ = false;
    qint64 started_ms_ = -1;
};

// After an upload's last write, before its end command: reads back the configuration block
// and, with `with_sound`, the sound data, and compares them with what was sent. A difference
// is reported as a transfer error naming the first differing address; false then.
bool verify_upload(ModuleLink& link, const UploadImage& image, bool with_sound);

// Opens the port of the found module, reads and decodes its configuration block and closes
// the port. Nothing after a failure, which has been reported.
std::optional<DecodedConfig> read_module_config(ModuleLink& link);

// What a backup reads: the decoded configuration block and the bytes of every recording its
// directory names (each followed by the byte after its data, which an upload copies too).
struct ModuleRecordings {
    DecodedConfig config;
    std::array<QByteArray, Project::slot_count + 1> data; // 1..63; empty without a recording
};

// A directory entry that points inside the sound area: a recording this tool can read.
bool is_readable_recording(const DecodedSlot& slot);

enum class ReadOutcome { Done, Failed, Cancelled };

// Opens the port of the found module, reads the configuration block and then every readable
// recording, and closes the port. A failure has been reported; a cancel (through `step`)
// ends the read quietly. Nothing is written.
ReadOutcome read_module_recordings(ModuleLink& link, ModuleRecordings& out,
                                   const ReadStep& step = {});
