#include "cli/lib/cli_frontend.h"

#include <QTextStream>

namespace {
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}
} // namespace

MsgAnswer CliFrontend::message(const QString& title, const QString& text, MsgIcon,
                               MsgButtons buttons) {
    ++messages_shown;
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    err() << title << ": " << body << Qt::endl;
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgAnswer::Ok
                                                                        : MsgAnswer::No;
}

void CliFrontend::set_status(const QString& text) {
    if (text.isEmpty())
        return;
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    err() << line << Qt::endl;
}

void CliFrontend::show_progress(const QString& caption, int value, int maximum) {
    const int percent = maximum > 0 ? int(qint64(value) * 100 / maximum) : 0;
    if (percent == last_percent_)
        return;
    last_percent_ = percent;
    err() << caption << ' ' << percent << " %" << Qt::endl;
}

void CliFrontend::hide_progress() {
    last_percent_ = -1;
}
