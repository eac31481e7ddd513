#pragma once

// Reading the module back with frame 0x07: checking an upload, taking over the
// configuration of a module, backing up a whole module into a project.

#include "sound/config_decode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

class ModuleLink;
class UploadImage;

// Told the progress (caption, value, maximum) every few frames; true cancels the read, as
// ModuleLink::request_cancel does.
using ReadStep = std::function<bool(const QString& caption, int value, int maximum)>;

// What a reader did on the line, for the probe and the benchmark.
struct ReadStats {
    qint64 requests = 0;   // read frames sent
    int spoilt_passes = 0; // runs of replies thrown away: stray bytes or a late reply
    int extra_reads = 0;   // reads beyond the first ones of a piece, after a difference
};

// Reads flash in 63-byte pieces on the open port and shows progress over everything it is told
// to read. Frame 0x07's reply carries no checksum and no address, so the
// reader never trusts one reply: requests travel in runs, and a run counts only when every
// reply came in time, began with the echo, and the line was quiet after the last one. Anything
// else (a doubled reply, noise, a late reply) throws the run away: the line is drained until
// quiet and the run is sent again. The first reply that comes late also ends the requests
// ahead for as long as the port stays open (a module that loses a request arriving while it
// answers), noted in the status line.
class FlashReader {
public:
    FlashReader(ModuleLink& link, qint64 total, ReadStep step = {});

    // Every piece read twice and taken when two reads agree; a piece that differs is read up
    // to three more times. The bytes, or nothing after a failure (reported, naming the
    // address) or a cancel (cancelled() is true then).
    std::optional<QByteArray> read(quint32 address, qint64 count);
    // Every piece read once (the probe compares two such reads itself).
    std::optional<QByteArray> read_once(quint32 address, qint64 count);

    // Compares the module's bytes from `address` with `expected`, each piece read once; a
    // piece that differs is read once more before the verdict.
    enum class Verdict {
        Same,
        FlashDiffers, // both reads gave the same other data: the module holds it
        LineDiffers,  // the reads differ from each other: the line is unreliable
        Failed,       // reported, or cancelled
    };
    Verdict compare(quint32 address, QByteArrayView expected, quint32* first_difference);

    bool cancelled() const { return cancelled_; }
    const ReadStats& stats() const { return stats_; }

    // How the failures are reported: the status asks to repeat the reading (read-back), or the
    // transfer (verification inside an upload).
    void set_repeat_reading(bool on) { repeat_reading_ = on; }

private:
    enum class Mode { Twice, Once, Compare };
    struct Piece {
        quint32 address = 0;
        int length = 0;
        QList<QByteArray> reads; // from runs that counted
    };
    enum class PassEnd { Clean, Stray, Late, Cancelled };
    struct Result {
        std::optional<QByteArray> bytes;
        Verdict verdict = Verdict::Failed;
        quint32 where = 0;
    };
    Result run(Mode mode, quint32 address, qint64 count, QByteArrayView expected);
    PassEnd pass(Mode mode, QList<Piece>& pieces, qint64 first, QByteArrayView expected,
                 qint64& agreed_until, std::optional<Result>& verdict);
    void fail(const QString& message);
    bool show_progress(qint64 taken_in_run = 0); // true: cancelled

    ModuleLink& link_;
    qint64 total_;
    qint64 done_ = 0;
    ReadStep step_;
    bool cancelled_ = false;
    bool repeat_reading_ = true;
    ReadStats stats_;
};

// Reads and drops whatever arrives until the line has been quiet for a moment; false when it
// never goes quiet.
bool drain_line(ModuleLink& link);

// After an upload's last write, before its end command: reads back the configuration block
// and, with `with_sound`, the sound data, and compares them with what was sent. A difference
// is reported as a transfer error naming the first differing address and whether the module
// holds other data or the line gave different answers; false then.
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
