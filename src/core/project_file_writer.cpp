/*
 * Saves a project into a profile file. write_project first loads any file already at the path, so
 * its other sections and keys survive. It then offers to copy outside recordings into the folder
 * and sets the slot and CV keys through write_project_profile. Keys from `carry` are added last.
 * The project's file, folder and change flag are updated only after the save succeeds.
 */
#include "core/project_file_writer.h"

#include "core/frontend.h"
#include "core/path_helpers.h"
#include "core/profile_file.h"
#include "core/program_version.h"
#include "core/project.h"
#include "core/project_file_keys.h"
#include "core/safe_file.h"
#include "text/text_table.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

const QString crlf2 = QStringLiteral("\r\n\r\n");

// The file name alone when the recording lies in the project's folder (exact comparison).
QString file_form(const QString& filename, const QString& folder) {
    if (filename.isEmpty())
        return filename;
    // Example: with folder "/p/", "/p/a.wav" is stored as "a.wav" while "/q/a.wav" stays whole.
    return pfad_ordnerteil(filename) == folder ? pfad_dateiteil(filename) : filename;
}

// Slots 3 to 6 of the file hold what readers before 1.30 expect there.
struct OldReaderCopy {
    int section;
    int from;
    const char* beschreibung;
};
// Example: file slot 3 gets the fixed description "Anfahrgeräusch" with the file name and ausgang
// of project slot 53, but keeps slot 3's own mode.
constexpr OldReaderCopy old_reader_copies[] = {
    {3, 53, "Anfahrgeräusch"},
    {4, 39, "Fahrgeräusch"},
    {5, 38, "Fahrgeräusch Teillast"},
    {6, 54, "Anhaltgeräusch"},
};

// CVs 100, 101 and 220 come first, then ascending runs; 143–145, 158–159, 174–179 and 204–209 are
// never written, 138 keys in all.
QList<int> cv_order() {
    QList<int> order{100, 101, 220};
    auto range = [&order](int first, int last) {
        for (int n = first; n <= last; ++n)
            order.append(n);
    };
    range(102, 142);
    range(146, 157);
    range(160, 173);
    range(180, 203);
    range(210, 219);
    range(221, 254);
    return order;
}

bool same_file(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path, so two missing files never count as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A failed copy never costs the file that was there; a source that is no regular file is
// not copied at all.
bool copy_replacing(const QString& source, const QString& target) {
    // A source larger than 64 MiB is refused, so its slot keeps pointing outside the folder.
    constexpr qint64 largest_recording = 64 * 1024 * 1024;
    const std::optional<QByteArray> bytes = read_regular_file(source, largest_recording);
    return bytes && write_file_whole(target, *bytes).isEmpty();
}

} // namespace

void offer_copy_to_project_folder(Project& project, const QString& path, Frontend& frontend,
                                  const TextTable& texte) {
    const QString folder = pfad_ordnerteil(path);
    QList<int> outside;
    for (int n = 1; n <= Project::slot_count; ++n) {
        const QString& filename = project.slot(n).filename;
        if (!filename.isEmpty() && pfad_ordnerteil(filename) != folder)
            outside.append(n);
    }
    if (outside.isEmpty())
        return;
    // On No nothing is copied and projektordner stays as it was.
    if (frontend.message(texte[306], texte[308] + crlf2 + texte[309] + folder + texte[310],
                         MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;

    // copied_from and copied_to are parallel lists: an index pairs a copied source with its
    // target.
    QStringList copied_from; // sources already copied in this round, by target
    QStringList copied_to;
    for (int n : outside) {
        SoundSlot& slot = project.slot(n);
        const QString source = slot.filename;
        const QString target = folder + pfad_dateiteil(source);
        // A recording used by several slots is copied once and not asked about again.
        const qsizetype done = copied_to.indexOf(target);
        // Another source with the same file name reaches the exists check below, since the first
        // copy now lies there, and is asked about.
        if (done >= 0 && copied_from[done] == source) {
            slot.filename = target;
            continue;
        }
        if (QFileInfo::exists(target)) {
            // The recording already lies at the target (for example through a link), so only the
            // name is switched.
            if (same_file(source, target)) {
                slot.filename = target;
                continue;
            }
            const QString text =
                texte[292] + target + texte[311] + crlf2 + texte[312] + source + texte[313];
            if (frontend.message(texte[307], text, MsgIcon::Question, MsgButtons::YesNo) !=
                MsgAnswer::Yes)
                continue;
        }
        // A failed copy leaves the slot with the recording it had.
        if (!QFile::exists(source))
            continue;
        if (copy_replacing(source, target)) {
            slot.filename = target;
            copied_from.append(source);
            copied_to.append(target);
        }
    }
    // Set even when some copies failed or were declined.
    project.projektordner = folder;
}

void write_project_profile(const Project& project, ProfileFile& file, const QString& path) {
    const QString folder = pfad_ordnerteil(path);
    file.set_value(project_keys::version_section, project_keys::version, version_string());

    for (int n = 1; n <= Project::slot_count; ++n) {
        const SoundSlot* source = &project.slot(n);
        QString beschreibung = source->beschreibung;
        for (const OldReaderCopy& copy : old_reader_copies) {
            if (copy.section == n) {
                source = &project.slot(copy.from);
                beschreibung = QString::fromUtf8(copy.beschreibung);
            }
        }
        const QString section = sound_section(n);
        file.set_value(section, project_keys::beschreibung, beschreibung);
        file.set_value(section, project_keys::filename, file_form(source->filename, folder));
        file.set_value(section, project_keys::ausgang, QString::number(source->ausgang));
        // Mode always comes from slot n itself, even in the slots that carry another slot's
        // recording.
        file.set_value(section, project_keys::mode, QString::number(project.slot(n).mode));
    }

    for (int n : cv_order())
        file.set_value(project_keys::cv_section, cv_key(n), QString::number(project.cv(n)));
}

bool write_project(Project& project, const QString& path, Frontend& frontend,
                   const TextTable& texte, const ProfileFile* carry, QString* reason) {
    const QString file_path = absolute_path(path);
    ProfileFile file(ProfileFile::project_value_limit);
    // Checked before the copy offer, so an unreadable file leaves both the recordings and the
    // project untouched.
    if (QFileInfo::exists(file_path) && !file.load(file_path, reason))
        return false;
    offer_copy_to_project_folder(project, file_path, frontend, texte);

    // Keys are set on the loaded content, so sections and keys this writer does not know are kept.
    write_project_profile(project, file, file_path);
    if (carry)
        file.add_missing(*carry);
    if (!file.save(file_path, reason))
        return false;
    project.projektdatei = file_path;
    project.projektordner = pfad_ordnerteil(file_path);
    project.projekt_changed = false;
    return true;
}
