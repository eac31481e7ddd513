/*
 * Gathers the loudness and loop tools shared by the CLI and the window: measuring recordings,
 * planning a common loudness, and writing gain-adjusted or looped 8-bit copies under names that
 * take no existing file. match_loudness measures the chosen slots, plans the gains with plan_match
 * and repoints slots only after all copies are written. write_loop_copy writes a file but leaves
 * the project alone. QualityCache keeps figures per path so that page refreshes skip reloading
 * unchanged files.
 */
#include "sound/sound_quality.h"

#include "core/project.h"
#include "core/safe_file.h"
#include "core/slot_table.h"
#include "sound/audio_dsp.h"
#include "sound/drive_preview.h"
#include "sound/wav_writer.h"
#include "text/text_table.h"
#include "text/texts_sound_quality.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int loop_slots[] = {2, 39, 42, 45, 48, 51};
constexpr quint32 match_dither_seed = 0x2c9e4f11u;

} // namespace

// Slots outside 1..slot_count never loop; otherwise a slot loops when it is one of the fixed idle
// and gear slots or its mode is 2 or higher.
bool slot_loops(const Project& project, int slot) {
    if (slot < 1 || slot > Project::slot_count)
        return false;
    return std::find(std::begin(loop_slots), std::end(loop_slots), slot) != std::end(loop_slots) ||
           project.slot(slot).mode >= 2;
}

// completeBaseName drops only the last extension; e.g. "horn.wav" with "-matched" gives
// horn-matched.wav, then horn-matched-2.wav, -3 and so on while the name exists.
QString free_copy_path(const QString& folder, const QString& original, const QString& suffix) {
    const QString base = QFileInfo(original).completeBaseName() + suffix;
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".wav"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.wav").arg(base).arg(n));
    return path;
}

QString copy_folder(const Project& project, const QString& recording) {
    return project.projektdatei.isEmpty() ? QFileInfo(recording).absolutePath()
                                          : QFileInfo(project.projektdatei).absolutePath();
}

SeamCheck check_recording_seam(const PreviewRecording& rec) {
    return check_seam(rec.samples, rec.sample_rate);
}

QString seam_text(const TextTable& texte, const SeamCheck& check) {
    QStringList parts;
    if (check.click)
        parts << texte(loop_click).arg(QString::number(check.step_ratio, 'f', 1));
    // The dropout figure is printed with its sign flipped; each figure is shown with one decimal.
    if (check.dropout)
        parts << texte(loop_dropout).arg(QString::number(-check.dropout_db, 'f', 1));
    if (check.rhythm)
        parts << texte(loop_rhythm).arg(QString::number(check.rhythm_ratio, 'f', 1));
    return parts.join(QStringLiteral("; "));
}

RecordingLevel measure_recording(const PreviewRecording& rec) {
    RecordingLevel level;
    level.peak = sample_peak(rec.samples);
    level.lufs = loudness_lufs(rec.samples, rec.sample_rate);
    return level;
}

QString lufs_text(double lufs) {
    return (std::isfinite(lufs) ? QString::number(lufs, 'f', 1) : QStringLiteral("-inf")) +
           QStringLiteral(" LUFS");
}

QString peak_text(double peak) {
    const double db = to_db(peak);
    return QStringLiteral("peak ") +
           (std::isfinite(db) ? QString::number(db, 'f', 1) : QStringLiteral("-inf")) +
           QStringLiteral(" dBFS");
}

// Worked value: 10^(-1/20) is about 0.891, and less 1/128 (about 0.008) that gives about 0.883 of
// full scale.
double matched_peak_limit() {
    return std::pow(10.0, -1.0 / 20.0) - 1.0 / 128.0;
}

MatchPlan plan_match(const std::vector<RecordingLevel>& levels, std::optional<double> target) {
    MatchPlan plan;
    double highest = HUGE_VAL;
    for (const RecordingLevel& l : levels) {
        // Each measurable recording caps the common level at its loudness plus its headroom to the
        // limit; e.g. -20 LUFS with 5 dB headroom caps at -15, -14 LUFS with 1 dB caps at -13, and
        // the plan takes the lowest, -15.
        if (l.measurable())
            highest = std::min(highest, l.lufs + to_db(matched_peak_limit() / l.peak));
    }
    plan.gain_db.assign(levels.size(), 0.0);
    // With no measurable level, highest stays infinite: every gain stays 0 and level stays -inf.
    if (!std::isfinite(highest))
        return plan;
    plan.level = highest;
    if (target) {
        // Against a cap of -15, a target of -12 is lowered to -15 and flagged, while a target of
        // -18 is used as given.
        plan.lowered = *target > highest;
        plan.level = std::min(*target, highest);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        // Gain is the distance to the common level, so in the example above the two recordings get
        // +5 and -1 dB.
        if (levels[i].measurable())
            plan.gain_db[i] = plan.level - levels[i].lufs;
    }
    return plan;
}

QByteArray apply_gain_8bit(const PreviewRecording& rec, double gain_db) {
    // Converts dB to a linear factor (+6 dB is about x2); every call passes the same fixed dither
    // seed.
    return quantise_8bit(rec.samples, std::pow(10.0, gain_db / 20.0), match_dither_seed);
}

QList<int> filled_driving_slots(const Project& project) {
    QList<int> chosen;
    for (int n : fahrsound_reihenfolge) {
        if (!project.slot(n).filename.isEmpty())
            chosen << n;
    }
    // The result is in ascending slot order whatever the order of fahrsound_reihenfolge.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

MatchOutcome match_loudness(Project& project, const QList<int>& chosen,
                            std::optional<double> target) {
    MatchOutcome outcome;
    std::vector<std::shared_ptr<const PreviewRecording>> recs;
    std::vector<RecordingLevel> levels;
    QList<int> measured;
    for (int n : chosen) {
        auto rec = load_preview_recording(project.slot(n).filename);
        const RecordingLevel level = rec ? measure_recording(*rec) : RecordingLevel{};
        // Unreadable, empty or silent slots are listed and left out. recs, levels and measured
        // stay index-aligned, so gain_db[i] belongs to measured[i].
        if (!level.measurable()) {
            outcome.unmeasurable << n;
            continue;
        }
        recs.push_back(rec);
        levels.push_back(level);
        measured << n;
    }
    outcome.plan = plan_match(levels, target);
    // Copies first; the chosen change only when every copy is written.
    QList<QPair<int, QString>> copies;
    for (qsizetype i = 0; i < measured.size(); ++i) {
        const double gain = outcome.plan.gain_db[size_t(i)];
        // Gains under 0.05 dB write no copy, so those slots keep their file and are not reported
        // as changed.
        if (std::fabs(gain) < 0.05)
            continue;
        const QString& original = project.slot(measured[i]).filename;
        const QString path =
            free_copy_path(copy_folder(project, original), original, QStringLiteral("-matched"));
        const PreviewRecording& rec = *recs[size_t(i)];
        const QString reason =
            write_file_whole(path, module_wav_bytes(apply_gain_8bit(rec, gain), rec.sample_rate));
        // On the first write failure the function returns with no slot repointed; copies already
        // written stay on disk.
        if (!reason.isEmpty()) {
            outcome.failure = reason;
            return outcome;
        }
        copies << qMakePair(measured[i], path);
    }
    for (const auto& [slot, path] : copies) {
        project.slot(slot).filename = path;
        outcome.changed << slot;
    }
    // The project is marked changed only when at least one slot was repointed.
    if (!copies.isEmpty())
        project.projekt_changed = true;
    return outcome;
}

LoopCopy write_loop_copy(const Project& project, int slot) {
    LoopCopy copy;
    const QString& original = project.slot(slot).filename;
    const auto rec = load_preview_recording(original);
    // failure carries the original path when the recording cannot be loaded or the rendered loop
    // is empty, and the write reason when the copy cannot be written.
    if (!rec) {
        copy.failure = original;
        return copy;
    }
    const std::vector<float>& x = rec->samples;
    copy.rate = rec->sample_rate;
    copy.plan = plan_loop(x, rec->sample_rate);
    const std::vector<float> loop = render_loop(x, copy.plan);
    if (loop.empty()) {
        copy.failure = original;
        return copy;
    }
    const QString path =
        free_copy_path(copy_folder(project, original), original, QStringLiteral("-loop"));
    const QString reason = write_file_whole(
        path, module_wav_bytes(quantise_8bit(loop, 1.0, match_dither_seed), rec->sample_rate));
    if (!reason.isEmpty()) {
        copy.failure = reason;
        return copy;
    }
    copy.path = path;
    return copy;
}

const RecordingQuality& QualityCache::of(const QString& path, bool with_seam) {
    const QFileInfo info(path);
    // operator[] inserts a fresh entry with size -1, which no file size matches, so the first
    // lookup of a path always measures.
    Entry& e = entries_[path];
    if (e.size != info.size() || e.modified != info.lastModified()) {
        // Replacing the whole entry also clears any earlier seam result, so a changed file is
        // checked again.
        e = Entry{info.size(), info.lastModified(), {}};
        if (const auto rec = load_preview_recording(path); rec && !rec->samples.empty()) {
            e.quality.readable = true;
            e.quality.level = measure_recording(*rec);
        }
    }
    // The seam is measured lazily, once per file version and only for readable files, and the file
    // is loaded a second time to do so.
    if (with_seam && e.quality.readable && !e.quality.seam) {
        if (const auto rec = load_preview_recording(path); rec && !rec->samples.empty())
            e.quality.seam = check_recording_seam(*rec);
    }
    // The reference points into the map, whose nodes stay in place when other paths are added.
    return e.quality;
}
