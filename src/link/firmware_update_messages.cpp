/*
 * Builds each status and question text of the firmware update from entries of the text table, so
 * the update code asks for a message by meaning rather than by index. Every function only reads
 * the table and joins strings. None keeps state, and the order of calls does not matter.
 */
#include "link/firmware_update_messages.h"

#include "text/text_table.h"

namespace firmware_messages {

namespace {
const QString crlf = QStringLiteral("\r\n");
}

QString reading_version(const TextTable& texte) {
    return texte[249];
}

QString current_version(const TextTable& texte, const QString& version_text) {
    return texte[250] + version_text;
}

QString loading(const TextTable& texte) {
    return texte[251];
}

// Reuses entry #251 and appends the number and a percent sign, so percent 42 gives #251 followed
// by "42%". The value is not clamped.
QString loading_percent(const TextTable& texte, int percent) {
    return texte[251] + QString::number(percent) + QLatin1Char('%');
}

QString file_not_ok(const TextTable& texte) {
    return texte[252];
}

QString loaded(const TextTable& texte) {
    return texte[253];
}

QString question_title(const TextTable& texte) {
    return texte[257];
}

// The question is three entries with CR LF line breaks: #254, a blank line, then #255 and #256 on
// consecutive lines.
QString question(const TextTable& texte) {
    return texte[254] + crlf + crlf + texte[255] + crlf + texte[256];
}

QString cancelled(const TextTable& texte) {
    return texte[258];
}

QString erasing(const TextTable& texte) {
    return texte[259];
}

QString writing(const TextTable& texte) {
    return texte[260];
}

QString verifying(const TextTable& texte) {
    return texte[261];
}

QString installing(const TextTable& texte) {
    return texte[262];
}

QString done(const TextTable& texte) {
    return texte[263];
}

QString verify_failed(const TextTable& texte) {
    return texte[268];
}

QString file_filter(const TextTable& texte) {
    return texte[280];
}

} // namespace firmware_messages
