#pragma once

#include <QString>
#include <optional>

class TextTable;

// The accepted values of a number field txt_cv(n) and the tail of its message.
struct CvRange {
    int min;
    int max;
    int tail_text; // #329 " Sekunden zulässig!" or #330 " zulässig!"
};

// The range checked when txt_cv(cv) loses the focus; none for fields without a check
// (the speed-step fields and the zero point).
std::optional<CvRange> cv_range(int cv);

// Text #328, the range text "min - max" and the tail.
QString cv_range_message(const TextTable& texte, const CvRange& range);

// The random-sound pauses come in pairs, "min." at the even CV and "max." at the odd one
// above it. After leaving pause field `cv` with `value`: the new value of the partner
// field `partner_value`, when the pair would otherwise be reversed.
std::optional<int> zufall_pause_partner_value(int cv, int value, int partner_value);
inline bool is_zufall_pause(int cv) {
    return cv >= 116 && cv <= 131;
}
inline int zufall_pause_partner(int cv) {
    return cv % 2 == 0 ? cv + 1 : cv - 1;
}
