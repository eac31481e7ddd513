#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

class QRandomGenerator;
class TextTable;

// The addresses of the maker's web pages, the session id of the download pages and the
// manual's file, all without widgets.
namespace web_pages {

enum DownloadPage { Firmware = 0, Sounds = 1, Tonlotse = 2 };

// https://host/path; a host given with its own scheme ("http://127.0.0.1:8080") keeps it.
QUrl address(const QString& host, const QString& path_and_query);

// Five random digits, the days since 1970-01-01 times the page's factor, the module's port
// number, five random digits.
QString session_id(DownloadPage page, const QDate& today, int module_port, QRandomGenerator& rng);
// The same with a generator seeded from the clock and today's local date.
QString session_id(DownloadPage page, int module_port);

QUrl download_address(const QString& host, bool norvatec, DownloadPage page,
                      const QString& session_id);
QUrl klang_depot_address(const QString& host);
QUrl report_address(const QString& host, const QString& report_text);

// The manual beside the program for the edition and language (`sprache`).
QString manual_file(const QString& program_folder, bool norvatec, int sprache);
// The manual to open: beside the program when it is there, else in the build folder's manual/
// (a program run from build/bin), else in the installed documentation folder. When none holds
// it, the file the error message names: in the last of these folders that exists, so an
// installed program points where it looks.
QString find_manual(const QString& program_folder, const QString& doc_folder, bool norvatec,
                    int sprache);
QString manual_error_title(const TextTable& texte);
// Says a PDF viewer is needed when `file` exists (nothing could open it), else that it is
// missing; names the file either way.
QString manual_error(const TextTable& texte, const QString& file);

} // namespace web_pages
