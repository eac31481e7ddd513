/*
 * Runs one pass over the project's slots. For each slot it opens the recording and parses its WAV
 * header, then either drops the file with a critical message or records the rate, length, duration
 * text and place of the recording in the sound area. Accepted recordings are laid out back to back
 * from offset 0, each taking data_length + 1 bytes, and project.used_bytes sums their data
 * lengths. The optional view is redrawn after each drop and the gauge once more at the end. The
 * optional report is reset at the start and gets a verdict per slot. When the busy state is set
 * the pass returns false before changing anything.
 */
#include "sound/sound_analysis.h"

#include "core/busy_state.h"
#include "core/frontend.h"
#include "core/project.h"
#include "core/safe_file.h"
#include "sound/sound_messages.h"
#include "sound/wav_header.h"

#include <QFile>
#include <QFileInfo>

namespace {

void show(const AnalysisContext& ctx, const SoundMessage& m) {
    ctx.frontend.message(m.title, m.text, MsgIcon::Critical, MsgButtons::Ok);
}

void show_gauge(const Project& project, const AnalysisContext& ctx) {
    if (ctx.view)
        ctx.view->show_speicherbelegung(
            speicherbelegung(project.used_bytes, ctx.decimal_separator));
}

void refresh_page(const AnalysisContext& ctx) {
    if (ctx.view)
        ctx.view->refresh_sound_page();
}

void set_empty_metrics(SoundSlot& slot, QChar separator) {
    slot.duration_text = duration_text(0, 0, separator);
    slot.sample_rate = 0;
    slot.data_length = 0;
}

void drop_file(SoundSlot& slot, QChar separator) {
    slot.filename.clear();
    set_empty_metrics(slot, separator);
}

// Only Missing, BadFormat and TooLarge count as drops; Empty and Accepted just record the verdict.
void note(const AnalysisContext& ctx, int n, SlotVerdict verdict) {
    if (!ctx.report)
        return;
    ctx.report->verdict[n] = verdict;
    if (verdict == SlotVerdict::Missing || verdict == SlotVerdict::BadFormat ||
        verdict == SlotVerdict::TooLarge)
        ++ctx.report->dropped;
}

} // namespace

bool analyse_sounds(Project& project, const AnalysisContext& ctx) {
    if (ctx.busy.is_busy())
        return false;
    // The report is cleared first so every verdict starts as Untouched, which the empty-slot
    // branch below relies on.
    if (ctx.report)
        *ctx.report = AnalysisReport{};
    const QChar sep = ctx.decimal_separator;
    project.used_bytes = 0;
    qint64 next_free = 0;
    bool refused = false;

    for (int n = 1; n <= Project::slot_count; ++n) {
        SoundSlot& slot = project.slot(n);
        QFile file(slot.filename);
        if (!slot.filename.isEmpty() && !open_regular_file(file)) {
            // A file that exists but cannot be opened, or is no regular file (a FIFO would
            // wait for ever), is treated as missing.
            show(ctx, missing_file_message(ctx.texte, slot.filename, n));
            slot.filename.clear();
            // At this point used_bytes holds only the slots before this one, since the loop adds
            // to it as it goes.
            show_gauge(project, ctx);
            refresh_page(ctx);
            note(ctx, n, SlotVerdict::Missing);
        }
        if (slot.filename.isEmpty()) {
            set_empty_metrics(slot, sep);
            // A slot just dropped as Missing also lands here; the Untouched check keeps its
            // Missing verdict from being overwritten with Empty.
            if (!ctx.report || ctx.report->verdict[n] == SlotVerdict::Untouched)
                note(ctx, n, SlotVerdict::Empty);
            continue;
        }

        const WavHeader header = read_wav_header(file);
        file.close();
        if (!header.accepted()) {
            show(ctx, format_message(ctx.texte, slot.filename, header));
            drop_file(slot, sep);
            note(ctx, n, SlotVerdict::BadFormat);
            refresh_page(ctx);
            refused = true;
            continue; // the slots after it still count, so the gauge is the true total
        }

        slot.sample_rate = int(header.sample_rate);
        slot.data_length = header.data_size;
        slot.duration_text = duration_text(slot.data_length, slot.sample_rate, sep);
        // Placement example: a first accepted slot with 1000 data bytes gets flash_start 0 and
        // flash_end 1000 (its last byte), and the next slot starts at 1001.
        slot.flash_start = next_free;
        slot.flash_end = next_free + slot.data_length;

        // The slot's footprint is data_length + 1 bytes; the sound area must never reach
        // the firmware staging area.
        if (slot.flash_end >= sound_capacity) {
            show(ctx, too_large_message(ctx.texte, slot.filename));
            drop_file(slot, sep);
            note(ctx, n, SlotVerdict::TooLarge);
            refresh_page(ctx);
            // A too-large file neither advances next_free nor sets refused, so later smaller files
            // may still fit and the result can stay true.
            continue;
        }
        project.used_bytes += slot.data_length;
        next_free = slot.flash_end + 1;
        note(ctx, n, SlotVerdict::Accepted);
    }
    show_gauge(project, ctx);
    return !refused;
}
