/*
 * The loops and loudness commands open a project and measure its slots' recordings; loudness can
 * also match levels and then save the project. Both open through open_for_quality and load each
 * recording with load_or_report. An unreadable recording is reported and turns the final status
 * into ExitRefused, while the other slots still get their tab-separated line on stdout. The
 * loudness command's words are parsed up front by parse_loudness_args, which uses parse_slots for
 * the --slots list.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"

#include "core/project_commands.h"
#include "core/settings.h"
#include "sound/drive_preview.h"
#include "sound/sound_quality.h"
#include "text/texts_sound_quality.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// Writes through exit only on failure, so the caller has to set its value beforehand.
bool open_for_quality(CliContext& ctx, const QString& path, Project& project, int* exit) {
    if (!cli_load_settings(ctx)) {
        *exit = ExitUsage;
        return false;
    }
    if (!cli_open_project(ctx, path, project)) {
        *exit = ExitRefused;
        return false;
    }
    return true;
}

void report_unreadable(CliContext& ctx, const QString& file) {
    ctx.frontend.message(ctx.texte(loop_title), ctx.texte(loop_unreadable) + file,
                         MsgIcon::Critical, MsgButtons::Ok);
}

// The recording of a slot; nothing, with a message and exit 1 to come, when it cannot be read.
std::shared_ptr<const PreviewRecording> load_or_report(CliContext& ctx, const QString& file,
                                                       int* exit) {
    auto rec = load_preview_recording(file);
    // A recording that loads but holds no samples counts as unreadable too.
    if (rec && !rec->samples.empty())
        return rec;
    report_unreadable(ctx, file);
    *exit = ExitRefused;
    return nullptr;
}

// "2,39,42" or "38-52" or both mixed; nothing for anything else.
std::optional<QList<int>> parse_slots(const QString& text) {
    QList<int> picked;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool ok_a = false;
        // ok_b starts true for a single number, which then stands as both ends: "7" picks 7 only.
        bool ok_b = ends.size() == 1;
        const int a = ends[0].trimmed().toInt(&ok_a);
        const int b = ends.size() == 2 ? ends[1].trimmed().toInt(&ok_b) : a;
        // Empty parts, more than one dash, numbers outside 1..slot_count or a reversed range
        // reject the whole list; "38-40,2,39" gives 38, 39, 40, 2, with the repeat dropped and the
        // first order kept.
        if (!ok_a || !ok_b || ends.size() > 2 || a < 1 || b > Project::slot_count || b < a)
            return std::nullopt;
        for (int n = a; n <= b; ++n) {
            if (!picked.contains(n))
                picked << n;
        }
    }
    return picked;
}

struct LoudnessArgs {
    QString file;
    bool match = false;
    std::optional<double> target; // LUFS after --match
    std::optional<QList<int>> chosen;
};

// `loudness PROJECT [--match [LUFS]] [--slots LIST]`; nothing when the words do not fit.
std::optional<LoudnessArgs> parse_loudness_args(const QStringList& args) {
    LoudnessArgs parsed;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QStringLiteral("--match")) {
            parsed.match = true;
            bool number = false;
            // The number after --match is optional: only a word that parses as a number is taken,
            // and it must lie from -70 up to but not including 0, so "--match -23" sets -23 while
            // "--match 5" rejects the command; a non-number is left to be read as the project.
            const double lufs = i + 1 < args.size() ? args[i + 1].toDouble(&number) : 0.0;
            if (number) {
                if (!(lufs < 0 && lufs >= -70))
                    return std::nullopt;
                parsed.target = lufs;
                ++i;
            }
        } else if (word == QStringLiteral("--slots") && i + 1 < args.size()) {
            parsed.chosen = parse_slots(args[++i]);
            if (!parsed.chosen)
                return std::nullopt;
        } else if (word.startsWith(QStringLiteral("--"))) {
            // A --slots with no word after it also ends up here and is rejected like any unknown
            // option.
            return std::nullopt;
        } else {
            files << word;
        }
    }
    // --slots is accepted only together with --match.
    if (files.size() != 1 || (parsed.chosen && !parsed.match))
        return std::nullopt;
    parsed.file = files[0];
    return parsed;
}

} // namespace

int cmd_loops(CliContext& ctx, const QStringList& args) {
    if (args.size() != 1)
        return command_usage_error("loops");
    Project project;
    int exit = ExitOk;
    if (!open_for_quality(ctx, args[0], project, &exit))
        return exit;
    QTextStream out(stdout);
    for (int n = 1; n <= Project::slot_count; ++n) {
        const QString& file = project.slot(n).filename;
        // Empty slots and slots that do not loop are skipped without a line.
        if (file.isEmpty() || !slot_loops(project, n))
            continue;
        const auto rec = load_or_report(ctx, file, &exit);
        if (!rec)
            continue;
        const SeamCheck check = check_recording_seam(*rec);
        out << n << '\t' << QFileInfo(file).fileName() << '\t' << (check.clean() ? "clean" : "seam")
            << '\t' << seam_text(ctx.texte, check) << '\n';
    }
    // Stays ExitOk unless load_or_report replaced it for an unreadable recording.
    return exit;
}

int cmd_loudness(CliContext& ctx, const QStringList& args) {
    const std::optional<LoudnessArgs> parsed = parse_loudness_args(args);
    if (!parsed)
        return command_usage_error("loudness");
    const bool match = parsed->match;
    const std::optional<double>& target = parsed->target;
    const std::optional<QList<int>>& chosen = parsed->chosen;
    Project project;
    int exit = ExitOk;
    if (!open_for_quality(ctx, parsed->file, project, &exit))
        return exit;

    QTextStream out(stdout);
    auto list = [&](const QList<int>& numbers) {
        for (int n : numbers) {
            const QString& file = project.slot(n).filename;
            const auto rec = load_or_report(ctx, file, &exit);
            if (!rec)
                continue;
            const RecordingLevel level = measure_recording(*rec);
            out << n << '\t' << QFileInfo(file).fileName() << '\t' << lufs_text(level.lufs) << '\t'
                << peak_text(level.peak) << '\n';
        }
    };
    if (!match) {
        // Without --match every filled slot is listed and nothing is written.
        QList<int> filled;
        for (int n = 1; n <= Project::slot_count; ++n) {
            if (!project.slot(n).filename.isEmpty())
                filled << n;
        }
        list(filled);
        return exit;
    }

    QList<int> numbers;
    // The chosen slots, or else those filled_driving_slots yields, are kept only when a file is
    // assigned.
    for (int n : chosen ? *chosen : filled_driving_slots(project)) {
        if (!project.slot(n).filename.isEmpty())
            numbers << n;
    }
    const MatchOutcome outcome = match_loudness(project, numbers, target);
    const QString title = ctx.texte(loudness_match);
    for (int n : outcome.unmeasurable)
        report_unreadable(ctx, project.slot(n).filename);
    if (!outcome.failure.isEmpty()) {
        cli_report_not_written(ctx, outcome.failure);
        return ExitRefused;
    }
    if (!std::isfinite(outcome.plan.level)) {
        ctx.frontend.message(title, ctx.texte(loudness_nothing), MsgIcon::Critical, MsgButtons::Ok);
        return ExitRefused;
    }
    if (outcome.plan.lowered)
        ctx.frontend.message(
            title,
            ctx.texte(loudness_lowered)
                .arg(QString::number(*target, 'f', 1), QString::number(outcome.plan.level, 'f', 1)),
            MsgIcon::Information, MsgButtons::Ok);
    // The project file is rewritten in place only when the match changed a slot.
    if (!outcome.changed.isEmpty()) {
        FileDialogState dialog;
        ProjectCommands commands(project, ctx.settings, dialog, ctx.frontend, ctx.texte);
        if (!commands.write_project(project.projektdatei))
            return ExitRefused;
    }
    list(numbers);
    out << "level\t" << lufs_text(outcome.plan.level) << '\n';
    // Unmeasurable slots, already reported above, make the status ExitRefused even when the
    // project was written.
    return outcome.unmeasurable.isEmpty() ? exit : ExitRefused;
}
