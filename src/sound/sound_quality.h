#pragma once

#include "sound/seamless_loop.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

class Project;
class TextTable;
struct PreviewRecording;

// What the CLI and the window share about loops and loudness of a project's recordings.

// The idle and gear sounds, and any slot whose play mode loops.
bool slot_loops(const Project& project, int slot);

// "<folder>/<base><suffix>.wav", else with "-2", "-3" ... : the first name not taken.
QString free_copy_path(const QString& folder, const QString& original, const QString& suffix);

// The folder copies go to: the project's, else the recording's.
QString copy_folder(const Project& project, const QString& recording);

// The wrap of a module WAV's samples played as a loop.
SeamCheck check_recording_seam(const PreviewRecording& rec);

// What is wrong at the wrap, in the table's language ("" when clean).
QString seam_text(const TextTable& texte, const SeamCheck& check);

struct RecordingLevel {
    double lufs = -HUGE_VAL;
    double peak = 0; // sample peak, full scale = 1
    bool measurable() const { return std::isfinite(lufs) && peak > 0; }
};
RecordingLevel measure_recording(const PreviewRecording& rec);

// "-14.6 LUFS" and "peak -1.0 dBFS".
QString lufs_text(double lufs);
QString peak_text(double peak);

// The peak a matched recording may reach before dither: -1 dBFS less the dither's one step,
// so that the 8-bit result stays at or below -1 dBFS.
double matched_peak_limit();

struct MatchPlan {
    double level = -HUGE_VAL;    // the loudness all reach
    bool lowered = false;        // the asked target was lowered to keep the peaks
    std::vector<double> gain_db; // per level given
};

// The highest common loudness at which no peak exceeds the limit; with `target`, that
// target, lowered to the same limit where needed. Levels that cannot be measured keep 0 dB.
MatchPlan plan_match(const std::vector<RecordingLevel>& levels, std::optional<double> target);

// `rec`'s samples times `gain_db`, TPDF-dithered to 8 bits.
QByteArray apply_gain_8bit(const PreviewRecording& rec, double gain_db);

struct MatchOutcome {
    MatchPlan plan;
    QList<int> changed;      // slots now pointing at a new copy
    QList<int> unmeasurable; // chosen but empty, unreadable or silent
    QString failure;         // a copy that could not be written ("PATH: reason")
};

// Brings the chosen slots to one loudness: writes `<name>-matched.wav` copies (never
// overwriting) and points the slots at them. Nothing in the project changes when a copy
// cannot be written. The project is not saved.
MatchOutcome match_loudness(Project& project, const QList<int>& chosen,
                            std::optional<double> target);

// The driving sounds (the Fahrsound page's slots) that hold a recording.
QList<int> filled_driving_slots(const Project& project);

struct LoopCopy {
    QString path;    // the copy written; empty on failure
    QString failure; // why not
    LoopPlan plan;
    int rate = 0;
};

// Makes the recording of `slot` a seamless loop and writes it as `<name>-loop.wav` (-2, -3 ...)
// beside the project. The project is not changed.
LoopCopy write_loop_copy(const Project& project, int slot);

struct RecordingQuality {
    bool readable = false; // a file the module can play
    RecordingLevel level;
    std::optional<SeamCheck> seam; // measured when asked for
};

// The figures of recordings by path, measured again only when a file's size or time changes
// (the sound pages show them on every refresh).
class QualityCache {
public:
    const RecordingQuality& of(const QString& path, bool with_seam);

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        RecordingQuality quality;
    };
    std::map<QString, Entry> entries_;
};
