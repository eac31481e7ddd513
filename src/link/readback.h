#pragma once

// Reading the module back with frame 0x07: checking an upload, taking over the
// configuration of a module, backing up a whole module into a project.

#include "sound/config_decode.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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

// The open project takes over the module's configuration (one change, so one undo step):
// returns the CVs that changed.
QList<int> take_over_config(Project& project, const DecodedConfig& config);

enum class BackupOutcome { Done, Failed, Cancelled, WriteFailed };
struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    int recordings = 0;
    QString message; // why writing failed (shown already)
};

// Reads the configuration block and every recording the directory names, then writes each
// recording as "<project name>-NN.wav" beside `project_path` and the project itself. Nothing
// is written before everything has been read, and each file is written whole or not at all.
BackupResult backup_module(ModuleLink& link, const QString& project_path,
                           const ReadStep& step = {});
