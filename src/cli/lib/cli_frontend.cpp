/*
 * Writes every message, status line and progress state to standard error through one shared
 * stream. A progress line on a terminal is redrawn in place and marked as drawn; message and
 * set_status first call end_line, so their text starts on a new line instead of after the
 * percentage. hide_progress also forgets the last state, so the next progress starts afresh.
 */
#include "cli/lib/cli_frontend.h"

#include <QTextStream>

#include <unistd.h>

namespace {
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}
} // namespace

CliFrontend::CliFrontend() : terminal(isatty(STDERR_FILENO) == 1) {}

void CliFrontend::end_line() {
    if (drawn_)
        err() << Qt::endl;
    drawn_ = false;
}

// Counts every message, queued answer or not. With nothing queued, Ok and OkCancel give Ok and any
// other button set gives No, so a question is declined.
MsgAnswer CliFrontend::message(const QString& title, const QString& text, MsgIcon,
                               MsgButtons buttons) {
    ++messages_shown;
    end_line();
    QString body = text;
    // CRLF is replaced before a lone CR, so "a\r\nb" gets one line break, not two.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    err() << title << ": " << body << Qt::endl;
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgAnswer::Ok
                                                                        : MsgAnswer::No;
}

void CliFrontend::set_status(const QString& text) {
    // An empty status is ignored: no blank line, and a progress line drawn in place stays.
    if (text.isEmpty())
        return;
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    end_line();
    err() << line << Qt::endl;
}

void CliFrontend::show_progress(const QString& caption, int value, int maximum) {
    if (quiet)
        return;
    // qint64 keeps value * 100 from overflowing; a maximum of 0 or less gives 0. Example: value 3
    // of 8 gives 37.
    const int percent = maximum > 0 ? int(qint64(value) * 100 / maximum) : 0;
    if (terminal) {
        if (percent == last_percent_ && caption == last_caption_)
            return;
        // Back to the line's start, the new state, the rest of the old line cleared.
        err() << '\r' << caption << ' ' << percent << " %\x1b[K" << Qt::flush;
        drawn_ = true;
    } else {
        // A file or a pipe: one line per tenth reached, whatever the caption says meanwhile.
        if (last_percent_ >= 0 && percent / 10 == last_percent_ / 10)
            return;
        err() << caption << ' ' << percent << " %" << Qt::endl;
    }
    last_percent_ = percent;
    last_caption_ = caption;
}

void CliFrontend::hide_progress() {
    end_line();
    // With -1 the next progress line is written even at the same percent and caption.
    last_percent_ = -1;
    last_caption_.clear();
}
