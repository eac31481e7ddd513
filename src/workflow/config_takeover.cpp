/*
 * Takes a decoded module configuration into the project and puts into words what it changed.
 * take_over_config copies the project, applies the configuration and pairs each changed CV's shown
 * value before and after. describe_setting_changes turns the pairs into caption lines in the
 * pages' wording, with one line per flipped bit for a packed CV. report_config_taken_over puts the
 * count, the CV list and those lines into one message.
 */
#include "workflow/config_takeover.h"

#include "core/cv_catalogue.h"
#include "core/frontend.h"
#include "text/text_table.h"
#include "text/texts_readback.h"

#include <cstring>

QList<SettingChange> take_over_config(Project& project, const DecodedConfig& config) {
    // The copy keeps the old values readable after the project has been changed.
    const Project before = project;
    const QList<int> changed = apply_decoded_config(project, config);
    // This only ever sets the flag: a project that was already changed stays changed when nothing
    // was taken over.
    project.projekt_changed = project.projekt_changed || !changed.isEmpty();
    QList<SettingChange> changes;
    for (int cv : changed)
        changes.append({cv, before.txt_cv(cv), project.txt_cv(cv)});
    return changes;
}

namespace {

// The caption in the table's language when a numbered text is the catalogue's German one.
QString caption_of(const TextTable& texte, const char* german) {
    // The first German entry equal to `german` gives the table's text at that number; if none
    // matches, the German text itself is returned.
    const char* const* entries = text_entries(TextTable::German);
    for (int n = 0; n < TextTable::count; ++n)
        if (entries[n] && std::strcmp(entries[n], german) == 0)
            return texte[n];
    return QString::fromUtf8(german);
}

QString without_colon(QString caption) {
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

QString switch_state(const TextTable& texte, bool on) {
    return texte(on ? texts_readback::switch_on : texts_readback::switch_off);
}

// A value as its page shows it: the item of a list or an option, else the number.
QString shown_value(const TextTable& texte, int cv, int value) {
    auto item = [&](const QStringList& list) {
        // A value outside the list shows as its number: 7 in a three-item list gives "7".
        return value >= 0 && value < list.size() ? list[value] : QString::number(value);
    };
    switch (cv) {
    case 218:
        return nautic_type_caption(texte, value);
    case 219:
        return neutral_position_caption(texte, value);
    case 222:
        return item(light_flicker_list(texte));
    case 223:
        return item(volume_reduction_list(texte));
    case 224:
    case 225:
        return item(gear_list());
    default:
        return QString::number(value);
    }
}

} // namespace

QStringList describe_setting_changes(const TextTable& texte, const QList<SettingChange>& changes) {
    QStringList lines;
    auto line = [&](const QString& caption, const QString& before, const QString& after) {
        lines << texte(texts_readback::setting_change).arg(caption, before, after);
    };
    for (const SettingChange& c : changes) {
        const auto bits = cv_bits(c.cv);
        if (!bits.empty()) {
            // The random sounds' boxes share their captions: the sound's number goes first.
            const QString owner = c.cv >= 150 && c.cv <= 157
                                      ? QStringLiteral("%1 %2 – ").arg(texte[113]).arg(c.cv - 149)
                                      : QString();
            for (const CvBitInfo& bit : bits) {
                const bool was = (c.before >> bit.bit) & 1;
                const bool is = (c.after >> bit.bit) & 1;
                // Only flipped bits give a line. Before 5 and after 4 differ in bit 0 alone, so
                // only bit 0's switch appears, if it is listed, going from on to off.
                if (was != is)
                    line(owner + without_colon(caption_of(texte, bit.german_meaning)),
                         switch_state(texte, was), switch_state(texte, is));
            }
            // A packed CV gives no line for its whole value.
            continue;
        }
        const CvInfo* info = cv_info(c.cv);
        const QString caption = info ? without_colon(caption_of(texte, info->german_meaning))
                                     : QStringLiteral("CV%1").arg(c.cv);
        line(caption, shown_value(texte, c.cv, c.before), shown_value(texte, c.cv, c.after));
    }
    return lines;
}

void report_config_taken_over(Frontend& frontend, const TextTable& texte,
                              const QList<SettingChange>& changes) {
    QString text = texte(texts_readback::config_read_nothing);
    if (!changes.isEmpty()) {
        QStringList cvs;
        for (const SettingChange& c : changes)
            cvs << QStringLiteral("CV%1").arg(c.cv);
        // The count fills the first placeholder and the joined list the second. Changes of CV218
        // and CV222 give 2 and "CV218, CV222", then a blank line, then the described lines.
        text = texte(texts_readback::config_read_changed)
                   .arg(changes.size())
                   .arg(cvs.join(QStringLiteral(", "))) +
               QStringLiteral("\n\n") +
               describe_setting_changes(texte, changes).join(QLatin1Char('\n'));
    }
    frontend.message(texte(texts_readback::config_read_title), text, MsgIcon::Information);
}
