/*
 * Implements render: takes --throttle and its value, opens the project and renders the drive
 * preview from the recordings of drive_preview_slots as 16-bit mono WAV at the preview rate,
 * written whole. The output must not be the project file or any recording it reads. A recording
 * that is missing or refused does not stop the render; it is named afterwards and makes the
 * command exit 1.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"

#include "core/safe_file.h"
#include "sound/drive_preview.h"
#include "sound/wav_writer.h"
#include "text/texts_safety.h"

#include <QTextStream>

namespace {

// Names each recording the drive preview plays that is missing or refused; true when any is.
bool report_silent_recordings(CliContext& ctx, const Project& project) {
    bool any = false;
    QTextStream err(stderr);
    for (int slot : drive_preview_slots()) {
        const QString& path = project.slot(slot).filename;
        // Empty slots and recordings that load are skipped.
        if (path.isEmpty() || load_preview_recording(path))
            continue;
        QString why;
        // A file that still reads as a regular file is there but is not a recording, so that text
        // replaces the reason; otherwise `why` keeps the reason read_regular_file gave.
        if (read_regular_file(path, recording_file_limit, &why))
            why = ctx.texte(texts_safety::not_a_module_recording);
        err << "tonlotse-cli: " << ctx.texte(texts_safety::recording_left_silent).arg(path, why)
            << '\n';
        any = true;
    }
    return any;
}

} // namespace

int cmd_render(CliContext& ctx, const QStringList& args) {
    QStringList words = args;
    // --throttle may stand anywhere; it is removed with its value, so IN and OUT remain. When it
    // is missing, last, or parse_throttle gives nothing, `points` stays empty and the call is a
    // usage error.
    const qsizetype at = words.indexOf(QStringLiteral("--throttle"));
    std::optional<std::vector<ThrottlePoint>> points;
    if (at >= 0 && at + 1 < words.size()) {
        points = parse_throttle(words[at + 1]);
        words.remove(at, 2);
    }
    if (!points || words.size() != 2) {
        return command_usage_error("render");
    }
    if (!cli_load_settings(ctx))
        return ExitUsage;
    Project project;
    if (!cli_open_project(ctx, words[0], project))
        return ExitRefused;
    // The project file and each recording it names, so that the render cannot overwrite what it
    // reads.
    QStringList inputs{project.projektdatei};
    for (int slot : drive_preview_slots())
        if (!project.slot(slot).filename.isEmpty())
            inputs << project.slot(slot).filename;
    if (cli_output_is_input(ctx, words[1], inputs))
        return ExitRefused;
    const std::vector<qint16> samples = render_drive(project, *points);
    // An empty string means written; otherwise it holds the reason.
    const QString failure =
        write_file_whole(words[1], wav_16bit_mono(samples, DrivePreview::output_rate));
    if (!failure.isEmpty()) {
        QTextStream(stderr) << "tonlotse-cli: cannot write '" << words[1] << "': " << failure
                            << '\n';
        return ExitRefused;
    }
    // Rendered all the same, with those slots silent; but not a complete result.
    return report_silent_recordings(ctx, project) ? ExitRefused : ExitOk;
}
