/*
 * Declares the text builders of the firmware update. The trailing comment of each one names the
 * text table entries it reads, so a change of wording is made in the table and not here.
 */
#pragma once

#include <QString>

// A forward declaration is enough because every function takes the table by const reference; only
// the .cpp needs the full class.
class TextTable;

// The texts of the firmware update, each built from the text table in one place.
namespace firmware_messages {

QString reading_version(const TextTable& texte);                              // #249
QString current_version(const TextTable& texte, const QString& version_text); // #250
QString loading(const TextTable& texte);                                      // #251
// Reads the same entry as loading, with the number and "%" appended.
QString loading_percent(const TextTable& texte, int percent);                 // #251 n%
QString file_not_ok(const TextTable& texte);                                  // #252
QString loaded(const TextTable& texte);                                       // #253
QString question_title(const TextTable& texte);                               // #257
// Joins three entries with line breaks. Its title is question_title (#257), a separate entry.
QString question(const TextTable& texte);                                     // #254 .. #256
QString cancelled(const TextTable& texte);                                    // #258
QString erasing(const TextTable& texte);                                      // #259
QString writing(const TextTable& texte);                                      // #260
QString verifying(const TextTable& texte);                                    // #261
QString installing(const TextTable& texte);                                   // #262
QString done(const TextTable& texte);                                         // #263
QString verify_failed(const TextTable& texte);                                // #268
// Returns entry #280 unchanged.
QString file_filter(const TextTable& texte);                                  // #280

} // namespace firmware_messages
