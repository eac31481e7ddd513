/*
 * Scores the diagnostics readings for the test program. Each call to judge ORs into one result per
 * item the bits that poll's readings show, so a bit once seen stays set over later polls. passed
 * compares an item's bits with its target; caption and top only give the row text and position and
 * keep no state.
 */
#include "diag/test_program.h"

namespace {

// Each target is every bit judge can set for its item: 7 is the pulse width seen at exactly 1.5,
// above 1.9 and below 1.1 ms; 31 is all five position letters; 3 is the trimmer at 0 and at 255.
constexpr int targets[TestProgram::items] = {7, 31, 31, 31, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3};
constexpr int tops[TestProgram::items] = {2400, 2640, 2880, 3120, 4560, 3480, 3720, 3960, 4200,
                                          240,  480,  720,  960,  1200, 1440, 1680, 2040};

// The place in "NABCD" gives the bit, so "B" yields 1 << 2 = 4; empty, longer or unlisted text
// yields 0 and sets nothing.
int letter_bit(const QString& letter) {
    static const QString letters = QStringLiteral("NABCD");
    const qsizetype at = letter.size() == 1 ? letters.indexOf(letter) : -1;
    return at < 0 ? 0 : 1 << at;
}

// An empty or unreadable box never counts as the number; the match is exact.
bool reads(const QString& box, QChar decimal, double number) {
    const auto value = diagnose::box_number(box, decimal);
    return value && *value == number;
}

} // namespace

void TestProgram::judge(const DiagnoseView& view, QChar decimal) {
    if (const auto ms = diagnose::box_number(view.txt_prop[0], decimal))
        results_[0] |= (*ms == 1.5 ? 1 : 0) | (*ms > 1.9 ? 2 : 0) | (*ms < 1.1 ? 4 : 0);
    for (int channel = 1; channel <= 3; ++channel)
        results_[size_t(channel)] |= letter_bit(view.lab_prop[size_t(channel)]);
    results_[4] |= view.lamps[0] ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        results_[size_t(i) + 5] |= reads(view.txt_analog[size_t(i)], decimal, 0) ? 1 : 0;
    for (int i = 0; i < 7; ++i)
        results_[size_t(i) + 9] |= view.lamps[size_t(i) + 7] ? 1 : 0;
    results_[16] |= (reads(view.txt_analog[4], decimal, 0) ? 1 : 0) |
                    (reads(view.txt_analog[4], decimal, 255) ? 2 : 0);
}

bool TestProgram::passed(int item) const {
    return results_[size_t(item)] == targets[item];
}

bool TestProgram::all_passed() const {
    for (int i = 0; i < items; ++i) {
        if (!passed(i))
            return false;
    }
    return true;
}

QString TestProgram::caption(int item) {
    if (item <= 3)
        return QStringLiteral("Prop. #%1:").arg(item + 1);
    if (item == 4)
        return QStringLiteral("Fahrsound:");
    // Items 5 to 8 become X1/7 to X1/10, and items 9 to 15 below become outputs 1 to 7.
    if (item <= 8)
        return QStringLiteral("X1/%1:").arg(item + 2);
    if (item <= 15)
        return QStringLiteral("Ausgang %1:").arg(item - 8);
    return QStringLiteral("Trimmer:");
}

int TestProgram::top(int item) {
    return tops[item];
}
