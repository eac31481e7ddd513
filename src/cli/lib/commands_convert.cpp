/*
 * Implements convert: reads the options and exactly two file names, loads the settings, checks
 * that the input exists and that the output is not the input, then converts in one call. A fault
 * is shown as a message and exits 1; the antiphase and loudness-limit notes are shown as messages
 * and the clipping count goes to standard error. The results go to standard output as stable
 * tab-separated lines.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"

#include "sound/audio_convert.h"
#include "text/texts_convert.h"

#include <QTextStream>

#include <cmath>

namespace {

// "peak", "off" or a negative loudness target such as "-16".
bool parse_normalize(const QString& word, ConvertOptions& options) {
    if (word == QStringLiteral("peak")) {
        options.normalize = Normalize::Peak;
        return true;
    }
    if (word == QStringLiteral("off")) {
        options.normalize = Normalize::Off;
        return true;
    }
    // Only targets from -70 up to, but not including, 0 are taken: "-16" sets a target of -16,
    // while "0", "-80", "nan" or "abc" give false, and the command exits 64.
    bool number = false;
    const double lufs = word.toDouble(&number);
    if (!number || !std::isfinite(lufs) || lufs >= 0 || lufs < -70)
        return false;
    options.normalize = Normalize::Loudness;
    options.loudness_target = lufs;
    return true;
}

QString decibels(double value) {
    // A non-finite value such as minus infinity is written as "-inf".
    return std::isfinite(value) ? QString::number(value, 'f', 1) : QStringLiteral("-inf");
}

// "loop 1.42 s = 30 periods of 47.3 ms, crossfade 47 ms" or "no period: crossfade 50 ms".
QString loop_line(const ConvertResult& result) {
    const LoopPlan& plan = result.loop;
    // Crossfade samples in milliseconds: 1036 samples at 22050 Hz give 46.98, shown as "47".
    const QString fade = QString::number(double(plan.crossfade) * 1000.0 / result.rate, 'f', 0);
    if (plan.periods == 0)
        return QStringLiteral("no period: loop %1 s, crossfade %2 ms")
            .arg(QString::number(result.duration(), 'f', 2), fade);
    return QStringLiteral("loop %1 s = %2 periods of %3 ms, crossfade %4 ms")
        .arg(QString::number(result.duration(), 'f', 2))
        .arg(plan.periods)
        .arg(QString::number(plan.period * 1000.0 / result.rate, 'f', 1), fade);
}

} // namespace

int cmd_convert(CliContext& ctx, const QStringList& args) {
    ConvertOptions options;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        // Without a following word, --rate or --normalize falls to the "--" branch below and is a
        // usage error.
        const bool has_value = i + 1 < args.size();
        if (word == QStringLiteral("--trim")) {
            options.trim = true;
        } else if (word == QStringLiteral("--loop")) {
            options.loop = true;
        } else if (word == QStringLiteral("--rate") && has_value) {
            const QString rate = args[++i];
            if (rate != QStringLiteral("22050") && rate != QStringLiteral("11025"))
                return command_usage_error("convert");
            // Only the two checked rates get here, so toInt cannot fail.
            options.rate = rate.toInt();
        } else if (word == QStringLiteral("--normalize") && has_value) {
            if (!parse_normalize(args[++i], options))
                return command_usage_error("convert");
            // Records that --normalize was given, apart from the mode it chose.
            options.normalize_asked = true;
        } else if (word.startsWith(QStringLiteral("--"))) {
            return command_usage_error("convert");
        } else {
            files << word;
        }
    }
    // Options may stand anywhere, but exactly two other words must remain.
    if (files.size() != 2)
        return command_usage_error("convert");
    // Settings are read only after the words are checked, so a wrong call exits 64 without reading
    // them.
    if (!cli_load_settings(ctx))
        return ExitUsage;
    if (!cli_input_exists(ctx, files[0]))
        return ExitRefused;

    // Checked before converting, so the input is never overwritten.
    if (cli_output_is_input(ctx, files[1], {files[0]}))
        return ExitRefused;
    const ConvertResult result = convert_file(files[0], files[1], options);
    const QString title = ctx.texte(conv_error_title);
    if (result.fault != ConvertFault::None) {
        ctx.frontend.message(title,
                             files[0] + QStringLiteral(": ") +
                                 convert_fault_text(ctx.texte, result.fault, result.detail),
                             MsgIcon::Critical, MsgButtons::Ok);
        return ExitRefused;
    }
    if (result.antiphase_fallback)
        ctx.frontend.message(title, ctx.texte(conv_antiphase_note), MsgIcon::Information,
                             MsgButtons::Ok);
    if (result.loudness_limited)
        ctx.frontend.message(title, ctx.texte(conv_limited_note), MsgIcon::Information,
                             MsgButtons::Ok);
    if (result.clipped > 0)
        QTextStream(stderr) << ctx.texte(conv_clipped).arg(result.clipped) << '\n';
    QTextStream out(stdout);
    // The loop's own line first, as it reads; then the stable tab-separated results.
    if (options.loop)
        out << loop_line(result) << '\n';
    // The duration gets three decimals here; the loop line uses two.
    out << "duration_s\t" << QString::number(result.duration(), 'f', 3) << "\nrate_hz\t"
        << result.rate << "\npeak_dbfs\t" << decibels(result.peak_dbfs) << "\nloudness_lufs\t"
        << decibels(result.loudness_lufs) << '\n';
    return ExitOk;
}
