#include "cli/lib/cli_context.h"

#include "core/safe_file.h"
#include "sound/drive_preview.h"
#include "sound/wav_writer.h"

#include <QTextStream>

int cmd_render(CliContext& ctx, const QStringList& args) {
    QStringList words = args;
    const qsizetype at = words.indexOf(QStringLiteral("--throttle"));
    std::optional<std::vector<ThrottlePoint>> points;
    if (at >= 0 && at + 1 < words.size()) {
        points = parse_throttle(words[at + 1]);
        words.remove(at, 2);
    }
    if (!points || words.size() != 2) {
        QTextStream(stderr) << "usage: tonlotse-cli render PROJECT.skp OUT.wav --throttle "
                               "\"SECONDS:POSITION,...\"\n"
                               "  times from 0 to "
                            << max_render_seconds << " s that never go back, positions 0 to 255\n";
        return ExitUsage;
    }
    if (!cli_load_settings(ctx))
        return ExitUsage;
    Project project;
    if (!cli_open_project(ctx, words[0], project))
        return ExitRefused;
    const std::vector<qint16> samples = render_drive(project, *points);
    const QString failure =
        write_file_whole(words[1], wav_16bit_mono(samples, DrivePreview::output_rate));
    if (!failure.isEmpty()) {
        QTextStream(stderr) << "tonlotse-cli: cannot write '" << words[1] << "': " << failure
                            << '\n';
        return ExitRefused;
    }
    return ExitOk;
}
