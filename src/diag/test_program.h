#pragma once

#include "diag/diagnose_view.h"

#include <array>

// The test program's 17 items (`pruef_ergebnis`): each poll adds the bits its readings show,
// and an item passes once it holds all bits of its target.
class TestProgram {
public:
    static constexpr int items = 17;

    // Adds the bits of the displayed readings.
    void judge(const DiagnoseView& view, QChar decimal);

    int result(int item) const { return results_[size_t(item)]; }
    bool passed(int item) const;
    bool all_passed() const;

    // Caption and Top (twips) of an item's row in `fra_pruefprogramm`.
    static QString caption(int item);
    static int top(int item);

private:
    std::array<int, items> results_{};
};
