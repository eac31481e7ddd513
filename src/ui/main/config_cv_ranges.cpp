#include "ui/main/config_cv_ranges.h"

#include "core/cv_catalogue.h"
#include "text/text_table.h"

#include <QByteArray>

std::optional<CvRange> cv_range(int cv) {
    // CV216 goes to the module as one byte, so it gets that range.
    if (cv == 216)
        return CvRange{0, 255, 330};
    const CvInfo* info = cv_info(cv);
    // Only number fields are checked; lists and option groups have ranges of their own.
    if (!info || !info->has_range() || !QByteArray(info->control).contains("txt_cv("))
        return std::nullopt;
    return CvRange{info->min, info->max, is_zufall_pause(cv) ? 329 : 330};
}

QString cv_range_message(const TextTable& texte, const CvRange& range) {
    return texte[328] + QStringLiteral("%1 - %2").arg(range.min).arg(range.max) +
           texte[range.tail_text];
}

std::optional<int> zufall_pause_partner_value(int cv, int value, int partner_value) {
    if (!is_zufall_pause(cv))
        return std::nullopt;
    const bool is_max = cv % 2 == 1;
    if (is_max ? partner_value > value : partner_value < value)
        return value;
    return std::nullopt;
}
