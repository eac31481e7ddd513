#pragma once

#include "sound/memory_gauge.h"

#include <QChar>
#include <array>

class BusyState;
class Frontend;
class Project;
class TextTable;

// The parts of the main window that a pass redraws; the defaults do nothing (CLI, tests).
class SoundPageView {
public:
    virtual ~SoundPageView() = default;
    // Redraws the memory gauge from `used_bytes`.
    virtual void show_speicherbelegung(const MemoryGauge&) {}
    // The Click of `ts_1`: refreshes the sound page that is shown.
    virtual void refresh_sound_page() {}
};

// What happened to each slot in the last pass (index = slot number).
enum class SlotVerdict { Untouched, Empty, Accepted, Missing, BadFormat, TooLarge };

struct AnalysisReport {
    std::array<SlotVerdict, 64> verdict{};
    int dropped = 0; // files taken out of their slots (missing, bad format, too large)
};

struct AnalysisContext {
    Frontend& frontend;
    const TextTable& texte;
    const BusyState& busy;
    QChar decimal_separator = QLatin1Char(',');
    SoundPageView* view = nullptr;    // optional
    AnalysisReport* report = nullptr; // optional
};

// Checks, measures and places the recordings of all 63 slots and totals `used_bytes`; a file
// of a bad format is dropped with its message and the pass goes on. Returns false when
// skipped (busy) or a file of a bad format was dropped.
bool analyse_sounds(Project& project, const AnalysisContext& ctx);
