/*
 * Reads a project file into a Project. read_project loads the file and reports load failures.
 * read_project_profile then checks the version header and runs Reader's read_slots, read_cvs and
 * convert in that order. Every CV passes through Project's rule setters, so the rules between CVs
 * apply exactly as when a control is edited. convert runs last, so its defaults for older file
 * versions replace whatever the first two steps read. The caller's Project is changed only after
 * the version check passes.
 */
#include "core/project_file_reader.h"

#include "core/firmware_versions.h"
#include "core/frontend.h"
#include "core/leading_digits.h"
#include "core/mode_flags.h"
#include "core/new_project.h"
#include "core/path_helpers.h"
#include "core/profile_file.h"
#include "core/project.h"
#include "core/project_file_keys.h"
#include "text/text_table.h"
#include "text/texts_safety.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

class Reader {
public:
    Reader(Project& p, const ProfileFile& f) : p_(p), f_(f) {}

    QString text(int cv) const { return f_.value(project_keys::cv_section, cv_key(cv)); }
    int number(int cv) const { return leading_digits(text(cv)); }
    // A field whose empty text becomes "1".
    int field(int cv) const {
        const QString t = text(cv);
        // Used for number fields: an empty entry reads as 1, unlike number().
        return t.isEmpty() ? 1 : leading_digits(t);
    }

    void read_slots(const QString& folder, int version);
    void read_cvs();
    void convert(int version);

private:
    Project& p_;
    const ProfileFile& f_;
};

// ":\" at the second character or later marks a path written on Windows: it stays as it is
// (and is then simply missing). "/" starts an absolute path of ours; anything else lies in the
// project's folder.
QString resolve_filename(QString name, const QString& folder) {
    if (name.isEmpty() || is_absolute_path(name))
        return name;
    // A relative name written with backslashes is turned into this program's separator and joined
    // to the project folder.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder + name;
}

void Reader::read_slots(const QString& folder, int version) {
    for (int n = 1; n <= Project::slot_count; ++n) {
        const QString section = sound_section(n);
        SoundSlot& s = p_.slot(n);
        s.beschreibung = f_.value(section, project_keys::beschreibung);
        s.filename = resolve_filename(f_.value(section, project_keys::filename), folder);
        // Only outputs 1 to 7 and the four play modes exist; anything else would reach the
        // module as garbage.
        s.ausgang = qint16(leading_digits(f_.value(section, project_keys::ausgang)) & 0x7F);
        const int mode = leading_digits(f_.value(section, project_keys::mode));
        // A mode above 3 becomes 0.
        s.mode = qint16(mode <= 3 ? mode : 0);
        if (version < firmware_versions::project_outputs && n >= 16 && n <= 29)
            s.mode = n <= 25 ? 0 : 2;
    }
}

void Reader::read_cvs() {
    // The mode bits of CV100 and CV101 are applied before any other CV.
    apply_mode_flags(p_, number(100), number(101), MixOrder::after_boxes);

    const int cv220 = number(220);
    // Bit 0 and bit 1 of CV220 tick the two boxes.
    p_.set_chk_cv220(0, cv220 & 1);
    p_.set_chk_cv220(1, (cv220 >> 1) & 1);

    // Empty fields among 102..142 read as 1.
    for (int n = 102; n <= 142; ++n)
        p_.set_txt_cv(n, field(n));

    const int cv146 = number(146);
    for (int channel = 0; channel < 4; ++channel)
        p_.set_chk_cv146(channel, (cv146 >> channel) & 1);

    const int cv147 = number(147);
    // The box is set before the field. For CV147 = 8 the box is ticked and both field and CV
    // become 8; for 0 the box is unticked, the field gets 5 and the CV stays 0.
    p_.set_indicators_auto_off(cv147 != 0);
    p_.set_txt_cv(147, cv147 != 0 ? cv147 : 5);
    const int cv148 = number(148);
    p_.set_brake_light_afterglow(cv148 != 0);
    p_.set_txt_cv(148, cv148 != 0 ? cv148 : 5);

    const int cv149 = number(149);
    // A zero or missing CV149 becomes 100.
    p_.set_txt_cv(149, cv149 != 0 ? cv149 : 100);

    for (int k = 1; k <= Project::zufall_count; ++k) {
        const int bits = number(149 + k);
        for (int b = 0; b < 4; ++b)
            p_.set_zufall(k, b, (bits >> b) & 1);
    }

    for (int ausgang = 1; ausgang <= Project::ausgang_count; ++ausgang) {
        const int low = number(158 + 2 * ausgang);
        const int high = number(159 + 2 * ausgang);
        // Each set bit calls the one-hot setter, which rewrites both CVs, so the highest set bit
        // (the high CV before the low one) is the one that stays; this matches the order
        // ausgang_funktion reads them back in.
        for (int f = 0; f < 8; ++f) {
            if ((low >> f) & 1)
                p_.set_ausgang_funktion(ausgang, f);
        }
        for (int f = 0; f < 8; ++f) {
            if ((high >> f) & 1)
                p_.set_ausgang_funktion(ausgang, 8 + f);
        }
    }

    for (int e = 0; e < Project::nautic_count; ++e)
        p_.set_nautic_value(e, number(180 + e));

    for (int n = 210; n <= 217; ++n)
        p_.set_txt_cv(n, field(n));

    // An index outside the control's range is refused, and the value already in the project stays.
    p_.set_nautic_type(number(218));
    p_.set_neutral_position(number(219));

    const int cv221 = number(221);
    // A zero or missing CV221 becomes 10.
    p_.set_txt_cv(221, cv221 != 0 ? cv221 : 10);

    p_.set_light_flicker(number(222));
    p_.set_volume_reduction(number(223));
    // These spread the change points from the current zero point, but the loop below then
    // overwrites CVs 226..254, CV254 included, with the file's own numbers.
    p_.set_fg_vw(number(224));
    p_.set_fg_rw(number(225));

    for (int n = 226; n <= 254; ++n)
        p_.set_txt_cv(n, number(n));
}

// Copies file name and output and sets a new description; the mode of the target slot is left as
// it is.
void take_old_slot(Project& p, int to, int from, const char* beschreibung) {
    p.slot(to).filename = p.slot(from).filename;
    p.slot(to).ausgang = p.slot(from).ausgang;
    p.slot(to).beschreibung = QString::fromUtf8(beschreibung);
}

void Reader::convert(int version) {
    // Versions are 100 × major + minor. Each block fills in what older files lack, and the blocks
    // add up: a file older than every threshold gets all four.
    if (version < firmware_versions::project_outputs) {
        set_default_outputs(p_);
        p_.set_chk_cv101(0, false);
        p_.set_prop3(0);
        p_.set_chk_cv101(3, true);
        p_.set_chk_cv100(2, false);
        p_.set_chk_cv100(3, false);
        p_.set_chk_cv100(7, true);
        p_.set_chk_cv101(2, false);
        for (int channel = 0; channel < 4; ++channel)
            p_.set_chk_cv146(channel, false);
    }
    if (version < firmware_versions::project_nautic) {
        for (int e = 0; e <= 15; ++e)
            p_.set_nautic_memory(e, false);
        // Conversion resets the nautic entries; set_default_nautic_entries is passed 15, and
        // entries 0..15 have already had their memory flag cleared.
        set_default_nautic_entries(p_, 15);
        set_default_nautic_manual(p_);
        p_.set_nautic_type(0);
        p_.set_neutral_position(3);
        p_.set_chk_cv220(0, false);
        p_.set_txt_cv(221, 10);
    }
    if (version < firmware_versions::project_flicker) {
        p_.set_volume_reduction(0);
        p_.set_light_flicker(0);
    }
    if (version < firmware_versions::project_gears) {
        p_.set_fg_vw(0);
        p_.set_fg_rw(0);
        for (int n = 226; n <= 229; ++n)
            p_.set_txt_cv(n, 255);
        for (int n = 230; n <= 233; ++n)
            p_.set_txt_cv(n, 0);
        for (int n = 234; n <= 253; ++n)
            p_.set_txt_cv(n, n % 2 == 0 ? 100 : 200);
        // The zero point returns to the middle; the change points above are set directly, without
        // a respread.
        p_.set_txt_cv(254, 127);
        // CV102 is doubled in 64 bits and clamped, so 40 becomes 80 and a huge value stops at
        // INT_MAX.
        p_.set_txt_cv(102, int(std::min<qint64>(qint64(p_.txt_cv(102)) * 2, INT_MAX)));
        // Old slots 4, 5, 3 and 6 move to 39, 38, 53 and 54; their old file names are cleared
        // after the read.
        take_old_slot(p_, 39, 4, "FG1 normal");
        take_old_slot(p_, 38, 5, "FG1 verzögern");
        take_old_slot(p_, 53, 3, "Anfahrgeräusch Stand -> FG1");
        take_old_slot(p_, 54, 6, "Anhaltgeräusch Stand <- FG1");
    }
}

} // namespace

bool is_project_version(const QString& version_value) {
    return version_value.startsWith(QLatin1String("KORA-8"), Qt::CaseInsensitive);
}

int project_file_version(const QString& version_value) {
    // For example, "KORA-8 V2.15" finds the V, reads "2" after it and "15" from two places later,
    // giving 215. A value with no V counts as 100.
    const qsizetype p = version_value.indexOf(QLatin1Char('V'), 0, Qt::CaseInsensitive);
    if (p < 0)
        return 100;
    const qint64 version = 100 * qint64(leading_digits(version_value.mid(p + 1, 1))) +
                           leading_digits(version_value.mid(p + 3, 2));
    return int(version);
}

bool read_project_profile(Project& project, const ProfileFile& file, const QString& path) {
    const QString version_value = file.value(project_keys::version_section, project_keys::version);
    // A header that does not match returns before the project is touched.
    if (!is_project_version(version_value))
        return false;
    const int version = project_file_version(version_value);
    const QString folder = pfad_ordnerteil(path);

    Reader reader(project, file);
    // The order matters: convert must see the slots and CVs already read so it can overwrite them.
    reader.read_slots(folder, version);
    reader.read_cvs();
    reader.convert(version);

    for (int n = 3; n <= 6; ++n)
        project.slot(n).filename.clear();
    project.projektdatei = path;
    project.projektordner = folder;
    project.sounddaten_changed = false;
    // The setters marked the project changed while reading; a freshly read project starts
    // unchanged.
    project.projekt_changed = false;
    return true;
}

bool read_project(Project& project, const QString& path, Frontend& frontend,
                  const TextTable& texte) {
    // The path is made absolute, so projektdatei and the messages hold the full path.
    const QString file_path = absolute_path(path);
    ProfileFile file(ProfileFile::project_value_limit);
    // What kept the file from being read (missing, no permission, no regular file, too
    // large) is told as such; the format message is for a file that was read.
    QString reason;
    // Load failures are reported with their own reason; only a file that loaded reaches the format
    // check below.
    if (!file.load(file_path, &reason)) {
        frontend.message(texte(texts_safety::project_not_read_title),
                         texte(texts_safety::project_not_read) + QStringLiteral("\r\n\r\n") +
                             reason,
                         MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    if (read_project_profile(project, file, file_path))
        return true;
    // A loaded file with no valid project header gets message 297 with the path in quotes.
    frontend.message(texte[297],
                     texte[297] + QStringLiteral(" '") + file_path + QStringLiteral("'!"),
                     MsgIcon::Critical, MsgButtons::Ok);
    return false;
}
