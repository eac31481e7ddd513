/*
 * The check and image commands open a project and analyse its recordings; check then lists where
 * each accepted slot lies in flash, and image builds the files for the module. open_and_analyse is
 * their shared start: settings, then the project, then two analysis passes whose dropped counts
 * are added up, with Opened.exit telling the command whether to stop at once. Both commands finish
 * with ExitRefused whenever a recording was dropped, so a clean status means every slot made it.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"

#include "core/firmware_versions.h"
#include "sound/flash_image.h"
#include "sound/sound_messages.h"

#include <QDir>
#include <QLocale>
#include <QTextStream>
#include <memory>

namespace {

// What check and image start from: the settings, then the project opened, which ends with
// the WAV analysis as in the window, then the command's own analysis pass.
struct Opened {
    int exit = -1;       // 0 or more: the command ends with this status
    int dropped = 0;     // recordings dropped by either pass
    AnalysisReport last; // the command's own pass
};

Opened open_and_analyse(CliContext& ctx, const QString& path, Project& project) {
    Opened opened;
    if (!cli_load_settings(ctx)) {
        opened.exit = ExitUsage;
        return opened;
    }
    if (!cli_open_project(ctx, path, project)) {
        opened.exit = ExitRefused;
        return opened;
    }
    AnalysisReport opening;
    const QChar separator = QLocale().decimalPoint().at(0);
    // The first pass mirrors what opening does in the window, and its report only adds to the
    // dropped count; the second pass fills opened.last, whose per-slot verdicts cmd_check reads.
    analyse_sounds(project, {ctx.frontend, ctx.texte, ctx.busy, separator, nullptr, &opening});
    analyse_sounds(project, {ctx.frontend, ctx.texte, ctx.busy, separator, nullptr, &opened.last});
    opened.dropped = opening.dropped + opened.last.dropped;
    return opened;
}

} // namespace

int cmd_check(CliContext& ctx, const QStringList& args) {
    if (args.size() != 1)
        return command_usage_error("check");
    Project project;
    const Opened opened = open_and_analyse(ctx, args[0], project);
    if (opened.exit >= 0)
        return opened.exit;

    QTextStream out(stdout);
    // Slots run from 1 to Project::slot_count; only accepted ones get a tab-separated line:
    // number, flash start, flash end, data length, sample rate.
    for (int n = 1; n <= Project::slot_count; ++n) {
        if (opened.last.verdict[n] != SlotVerdict::Accepted)
            continue;
        const SoundSlot& s = project.slot(n);
        out << n << '\t' << s.flash_start << '\t' << s.flash_end << '\t' << s.data_length << '\t'
            << s.sample_rate << '\n';
    }
    out << "used_bytes\t" << project.used_bytes << '\n';
    return opened.dropped > 0 ? ExitRefused : ExitOk;
}

int cmd_image(CliContext& ctx, const QStringList& args) {
    QStringList words = args;
    FlashBuildOptions options;
    options.firmware_version = firmware_versions::current;
    const qsizetype at = words.indexOf(QStringLiteral("--firmware-version"));
    if (at >= 0) {
        bool number = false;
        // A missing value or a non-number leaves number false and ends in a usage error;
        // "--firmware-version 3" sets 3 and removes both words, which leaves project and folder.
        options.firmware_version = at + 1 < words.size() ? words[at + 1].toInt(&number) : 0;
        if (!number || options.firmware_version < 0)
            return command_usage_error("image");
        words.remove(at, 2);
    }
    if (words.size() != 2)
        return command_usage_error("image");
    Project project;
    const Opened opened = open_and_analyse(ctx, words[0], project);
    if (opened.exit >= 0)
        return opened.exit;

    const QDir out(words[1]);
    if (!QDir().mkpath(out.path())) {
        QTextStream(stderr) << "tonlotse-cli: cannot create '" << out.path() << "'\n";
        return ExitRefused;
    }
    options.log_folder = out.path();
    auto image = std::make_unique<FlashImage>();
    ConfigBlock block;
    const FlashBuildReport built = load_flashbuffer(project, options, *image, block);
    for (int n : built.unreadable_slots) {
        const SoundMessage m = unreadable_at_build_message(ctx.texte, project.slot(n).filename, n);
        ctx.frontend.message(m.title, m.text, MsgIcon::Critical, MsgButtons::Ok);
    }

    if (!built.log_written)
        cli_report_not_written(ctx, built.log_failure);
    // The && chain stops at the first failure, so config.bin is not written when sound.bin could
    // not be; sound.bin holds only the image up to sound_data_end.
    const bool written =
        cli_write_file(ctx, out.filePath(QStringLiteral("sound.bin")),
                       image->bytes.left(image->sound_data_end)) &&
        cli_write_file(ctx, out.filePath(QStringLiteral("config.bin")), block.uploaded()) &&
        built.log_written;
    const bool complete =
        opened.dropped == 0 && built.unreadable_slots.isEmpty() && built.skipped_slots.isEmpty();
    return written && complete ? ExitOk : ExitRefused;
}
