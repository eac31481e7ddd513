/*
 * Builds the maker's web addresses from a host and fixed paths, makes the session ids of the
 * download pages, and picks the manual's PDF and the error text for when it cannot be opened. The
 * session_id overload that takes a date and a generator does the work, so it can be fed fixed
 * values; the other overload supplies today's date and a clock-seeded generator. find_manual
 * builds every candidate path with manual_file.
 */
#include "ui/windows/web_pages.h"

#include "text/text_table.h"
#include "text/texts_manual.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace web_pages {

namespace {

// Factors of the day part, one per download page, so that the pages' ids differ.
constexpr qint64 day_factors[3] = {3, 7, 11};

const char* const standard_paths[3] = {
    "/modellbau/service/kora-8/firmware.php",
    "/modellbau/service/kora-8/sounds.php",
    "/modellbau/service/kora-8/tonlotse.php",
};
const char* const norvatec_paths[3] = {
    "/modellbau/service/norvatec/kora-8/firmware.php",
    "/modellbau/service/norvatec/kora-8/sounds.php",
    "/modellbau/service/norvatec/kora-8/tonlotse.php",
};

QString five_random_digits(QRandomGenerator& rng) {
    // generateDouble stays below 1, so the value runs from 0 to 99998 and is padded to five
    // digits: 42 gives "00042".
    const int value = int(99999 * rng.generateDouble());
    return QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0'));
}

} // namespace

QUrl address(const QString& host, const QString& path_and_query) {
    const QString base =
        host.contains(QLatin1String("://")) ? host : QStringLiteral("https://") + host;
    return QUrl(base + path_and_query);
}

QString session_id(DownloadPage page, const QDate& today, int module_port, QRandomGenerator& rng) {
    const qint64 days = QDate(1970, 1, 1).daysTo(today);
    // Drawn in its own statement because the operands of + are evaluated in no fixed order; this
    // keeps the generator's first draw at the front. With 10 days on the Sounds page (factor 7)
    // and port 3, the id reads five digits, "70", "3", then five more digits.
    const QString first = five_random_digits(rng);
    return first + QString::number(days * day_factors[page]) + QString::number(module_port) +
           five_random_digits(rng);
}

QString session_id(DownloadPage page, int module_port) {
    // Seeded with the low 32 bits of the current milliseconds.
    QRandomGenerator rng{quint32(QDateTime::currentMSecsSinceEpoch())};
    return session_id(page, QDate::currentDate(), module_port, rng);
}

QUrl download_address(const QString& host, bool norvatec, DownloadPage page,
                      const QString& session_id) {
    // `page` indexes the three-entry tables directly, so it must be a DownloadPage value.
    const char* path = norvatec ? norvatec_paths[page] : standard_paths[page];
    return address(host, QLatin1String(path) + QStringLiteral("?session_id=") + session_id);
}

QUrl klang_depot_address(const QString& host) {
    return address(host, QStringLiteral("/modellbau/klang-depot/index.php"));
}

QUrl report_address(const QString& host, const QString& report_text) {
    QUrl url = address(host, QStringLiteral("/modellbau/service/kora-8/diagnose/diagnose.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("data"), report_text);
    url.setQuery(query);
    return url;
}

QString manual_file(const QString& program_folder, bool norvatec, int sprache) {
    static const char* const standard[3] = {"Soundmodul_KORA-8.pdf", "Soundmodul_KORA-8_GB.pdf",
                                            "Soundmodul_KORA-8_FR.pdf"};
    // A `sprache` outside 0 to 2 falls back to the first file. The flagged edition has one file
    // for every language.
    const char* name = norvatec ? "Soundmodul_Tonbake 1.pdf"
                                : standard[sprache >= 0 && sprache <= 2 ? sprache : 0];
    return program_folder + QLatin1Char('/') + QLatin1String(name);
}

QString find_manual(const QString& program_folder, const QString& doc_folder, bool norvatec,
                    int sprache) {
    // Beside the program, then the build folder's manual/ (the program in build/bin), then the
    // installed documentation. None holding it: the last of these folders that exists.
    const QStringList folders{
        program_folder, QDir::cleanPath(program_folder + QStringLiteral("/../manual")), doc_folder};
    // Starts as the file beside the program, so there is a result even when no folder is a
    // directory.
    QString named = manual_file(program_folder, norvatec, sprache);
    for (const QString& folder : folders) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QString file = manual_file(folder, norvatec, sprache);
        if (QFileInfo::exists(file))
            return file;
        // Each existing folder overwrites this, so the last existing folder's file is what
        // remains.
        named = file;
    }
    return named;
}

QString manual_error_title(const TextTable& texte) {
    return texte[327];
}

QString manual_error(const TextTable& texte, const QString& file) {
    const QString cr = QStringLiteral("\r");
    // A file that is there failed for want of a viewer; one that is not is named as missing.
    if (QFileInfo::exists(file))
        return texte[322] + cr + cr + texte(texts_manual::needs_viewer) + cr + file;
    return texte[322] + cr + cr + texte[325] + file + texte[326];
}

} // namespace web_pages
