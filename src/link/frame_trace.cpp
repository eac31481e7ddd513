/*
 * Writes the link trace: each sent frame, each non-empty read and each port event becomes one
 * timestamped debug message in the link_trace category. A front end calls to_stderr or to_file,
 * which installs a process-wide message handler once, routes that category to the chosen file and
 * turns debug level on. After that, sent, received and event write only while debug level is
 * enabled. The current file, the previous handler and the installed flag are shared state at
 * namespace level, with no lock around them.
 */
#include "link/frame_trace.h"

#include <QElapsedTimer>
#include <QFile>

#include <memory>

// Debug messages are off by default: only a front end that asks for the trace gets it.
Q_LOGGING_CATEGORY(link_trace, "tonlotse.link", QtInfoMsg)

namespace frame_trace {

namespace {

// The timer starts on the first call, so the first line reads close to zero and later lines count
// from it.
QElapsedTimer& clock() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}

void write(const QString& text) {
    const double seconds = double(clock().nsecsElapsed()) / 1e9;
    // Prints seconds with three decimals, right-aligned in nine characters, so 12.345 seconds
    // gives "   12.345".
    qCDebug(link_trace).noquote() << QStringLiteral("%1 %2").arg(seconds, 9, 'f', 3).arg(text);
}

QFile* trace_file = nullptr;
QtMessageHandler previous_handler = nullptr;
bool handler_installed = false;

// Messages of the link_trace category go only to the file and are flushed at once. Every other
// message is passed on to the handler that was installed before, when there is one.
void file_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (trace_file && context.category &&
        qstrcmp(context.category, link_trace().categoryName()) == 0) {
        trace_file->write(message.toUtf8() + '\n');
        trace_file->flush();
        return;
    }
    if (previous_handler)
        previous_handler(type, context, message);
}

void write_to(std::unique_ptr<QFile> file) {
    // Deleting the old QFile closes it before the new one takes its place. The handler is
    // installed only once; a second install would store file_handler as its own predecessor and
    // loop on other categories.
    delete trace_file;
    trace_file = file.release();
    if (!handler_installed) {
        previous_handler = qInstallMessageHandler(file_handler);
        handler_installed = true;
    }
    enable(true);
}

} // namespace

void to_stderr() {
    auto file = std::make_unique<QFile>();
    if (file->open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        write_to(std::move(file));
}

QString to_file(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    // Append keeps earlier traces in the file. On failure nothing changes and the error string is
    // returned.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return file->errorString();
    write_to(std::move(file));
    return {};
}

void enable(bool on) {
    // The category accessor returns a const reference, hence the cast. Debug level is exactly what
    // enabled() and the write functions test.
    const_cast<QLoggingCategory&>(link_trace()).setEnabled(QtDebugMsg, on);
}

bool enabled() {
    return link_trace().isDebugEnabled();
}

QString line(char direction, const QByteArray& bytes) {
    // Writes the direction, a space, then toHex with a space separator in upper case: '>' with
    // bytes AA 01 gives "> AA 01".
    return QString::fromLatin1(QByteArray(1, direction) + ' ' + bytes.toHex(' ').toUpper());
}

void sent(const QByteArray& bytes) {
    if (enabled())
        write(line('>', bytes));
}

void received(const QByteArray& bytes) {
    // An empty read writes no line, so a wait that received nothing leaves no bare "<" entry.
    if (enabled() && !bytes.isEmpty())
        write(line('<', bytes));
}

void event(const QString& text) {
    if (enabled())
        write(QStringLiteral("* ") + text);
}

} // namespace frame_trace
