/*
 * Turns the configuration block read back from the module into a DecodedConfig: a DecodedSlot per
 * directory entry, CVs the block holds unchanged copied byte for byte, and the transformed ones
 * (volume, multi-switch arrangement, neutral position, flicker, reduction, step-table speeds and
 * counts) recovered by searching candidates. Each candidate is run through the builder's own
 * functions and kept only if it gives the bytes read. Among the values that fit, roughness picks
 * the roundest. The step tables are decoded last because they read CVs copied earlier, and they
 * are checked by rebuilding both columns. apply_decoded_config then writes only the determined CVs
 * into a Project and reports which changed.
 */
#include "sound/config_decode.h"

#include "core/cv_catalogue.h"
#include "core/firmware_versions.h"
#include "core/mode_flags.h"
#include "sound/flash_image.h"
#include "sound/step_tables.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Upper bound of the speed search in decode_speeds: a segment whose rates only fit a higher speed
// stays undetermined.
constexpr int max_speed = 1000; // beyond it every rate byte is 13 or 14 anyway

// How round a number is: 0 for hundreds, then fifties, tens, fives, anything else.
int roughness(int v) {
    // Checked coarsest first, so 300 scores 0, 250 scores 1, 120 scores 2, 35 scores 3 and 37
    // scores 4; 0 also scores 0.
    constexpr std::array<int, 4> steps{100, 50, 10, 5};
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (v % steps[i] == 0)
            return int(i);
    return int(steps.size());
}

int volume_from_byte(int byte) {
    // The straight-line inverse of the byte, used only to break ties between equally round
    // candidates; for byte 75 it is (750 − 350) / 4 = 100.0.
    const double exact = (10.0 * byte - 350.0) / 4.0;
    int best = -1;
    // A candidate replaces the best so far only when it is rounder, or equally round and nearer to
    // exact; the first candidate always wins, and full ties keep the earlier, smaller value
    // because both comparisons are strict.
    auto better = [&](int v) {
        if (best < 0)
            return true;
        if (roughness(v) != roughness(best))
            return roughness(v) < roughness(best);
        return std::abs(v - exact) < std::abs(best - exact);
    };
    const CvInfo* info = cv_info(149);
    // Inside the field's range first; a byte only reachable from outside it still decodes.
    for (const auto& [lo, hi] : {std::pair{info->min, info->max}, std::pair{0, 1000}}) {
        // Every value is encoded with the builder's own volume_module_value, clamped to a byte,
        // and compared with the byte read, so decoding cannot disagree with encoding.
        for (int v = lo; v <= hi; ++v)
            if (std::clamp(volume_module_value(v), 0, 255) == byte && better(v))
                best = v;
        // A match inside the field's range ends the search, so the 0..1000 pass runs only when
        // none was found; -1 means no value up to 1000 gives this byte, and CV149 stays
        // undetermined.
        if (best >= 0)
            return best;
    }
    return -1;
}

// Where each entry e of the multi-switch lands: the module position (0..23 for CV180.., 24..31
// for CV270..) that carries it, or -1 when the type drops it. Found by sending markers through
// the builder's own rearrangement, so the two never disagree.
std::array<int, 24> nautic_targets(int type) {
    // Marker 1000 + e lets each output position be traced back to entry e; output values below
    // 1000 did not come from an entry.
    std::array<int, 24> marker{};
    for (int e = 0; e < 24; ++e)
        marker[std::size_t(e)] = 1000 + e;
    const NauticForModule m = nautic_for_module(type, marker, {});
    std::array<int, 24> target;
    target.fill(-1);
    for (int i = 0; i < 24; ++i)
        if (m.positions[std::size_t(i)] >= 1000)
            target[std::size_t(m.positions[std::size_t(i)] - 1000)] = i;
    // Extended positions are numbered 24..31 in the result; an entry found in both sets keeps its
    // extended position, because this loop runs second.
    for (int i = 0; i < 8; ++i)
        if (m.extended[std::size_t(i)] >= 1000)
            target[std::size_t(m.extended[std::size_t(i)] - 1000)] = 24 + i;
    return target;
}

// The passes walked without speeds: which ramp (segment) each step belongs to, whether the
// speed moves on after it, and the step whose rate each position finally shows.
struct Trace {
    // One ramp as walk_step_tables starts it: the CV holding its start speed (decode_speeds stores
    // the end speed in the CV after it) and the w passed to start.
    struct Segment {
        int speed_cv;
        int w;
    };
    struct Step {
        int segment; // -1 before any ramp started: speed 0
        bool grow;
        int shown_at = -1; // the position that shows its rate, if any
    };
    QList<Segment> segments;
    QList<Step> steps;
    std::array<quint8, 256> sound{}; // the sound column: it does not depend on the speeds

    // Trace is passed to walk_step_tables where a SpeedRamp would go; start records a segment and
    // step records the segment each step belongs to.
    void start(int speed_cv, int w) { segments.append({speed_cv, w}); }
    // Returns rate 0 because no speeds are known yet; a step taken before any start gets segment
    // -1.
    quint8 step(bool grow) {
        steps.append({int(segments.size()) - 1, grow});
        return 0;
    }
};

Trace trace_of(const StepTableShape& shape) {
    Trace t;
    std::array<int, 256> shown;
    shown.fill(-1);
    // The last step appended when the callback runs for p is taken as the step whose rate p
    // displays; the rate argument is ignored because Trace always returns 0.
    walk_step_tables(shape, t, [&](int p, int sound, quint8) {
        const bool gear = std::find(step_gear_sound.begin(), step_gear_sound.end(), sound) !=
                          step_gear_sound.end();
        // Only positions playing a gear sound show a rate; any other sound, or a gear sound before
        // any step (size 0 gives -1), marks the position as showing none.
        shown[std::size_t(p)] = gear ? int(t.steps.size()) - 1 : -1;
        t.sound[std::size_t(p)] = quint8(sound);
    });
    // Positions are scanned upward, so when several positions show the same step, shown_at ends as
    // the highest of them.
    for (int p = 0; p < 256; ++p)
        if (shown[std::size_t(p)] >= 0)
            t.steps[shown[std::size_t(p)]].shown_at = p;
    return t;
}

// Whether speeds `start` and `end` give every rate segment `seg` shows through its `steps`.
bool fits(const Trace::Segment& seg, const QList<Trace::Step>& steps, int start, int end,
          QByteArrayView rates) {
    // Only two speeds matter for one segment: its own CV gets start and any other CV (the end
    // speed's) gets end.
    auto speed = [&](int cv) { return cv == seg.speed_cv ? start : end; };
    SpeedRamp<decltype(speed)> ramp{speed};
    ramp.start(seg.speed_cv, seg.w);
    // Every step of the segment is replayed, shown or not, because each one moves the ramp; only
    // shown steps are compared against the rate at their position.
    for (const Trace::Step& s : steps) {
        const quint8 r = ramp.step(s.grow);
        if (s.shown_at >= 0 && r != quint8(rates[s.shown_at]))
            return false;
    }
    return true;
}

// The roundest start and end speeds of every segment that shows a rate; a speed no shown rate
// depends on stays undetermined.
void decode_speeds(const Trace& t, QByteArrayView rates, DecodedConfig& out) {
    for (int j = 0; j < int(t.segments.size()); ++j) {
        int first_shown = -1;
        // end_matters becomes true only when a shown step comes after a step that grew a ramp with
        // w > 0; before that the rates depend on the start speed alone. grown is updated after the
        // check, so a step's own growth does not count for its own shown rate.
        bool end_matters = false, grown = false;
        QList<Trace::Step> steps;
        for (const Trace::Step& s : t.steps) {
            if (s.segment != j)
                continue;
            steps.append(s);
            if (s.shown_at >= 0) {
                if (first_shown < 0)
                    first_shown = s.shown_at;
                end_matters = end_matters || grown;
            }
            grown = grown || (s.grow && t.segments[j].w > 0);
        }
        if (first_shown < 0)
            continue;
        int best_s = -1, best_e = 0, best_score = std::numeric_limits<int>::max();
        // The start speed alone must give the first shown rate through rate_for; a start no
        // rounder than the best score is skipped, since adding the end's roughness cannot lower
        // the score.
        for (int s = 0; s <= max_speed; ++s) {
            if (rate_for(s) != quint8(rates[first_shown]) || roughness(s) >= best_score)
                continue;
            // When no shown rate depends on the end speed, only e = 0 is tried, and it is neither
            // scored nor stored; otherwise up to 1001 × 1001 replays of the segment can run.
            for (int e = 0; e <= (end_matters ? max_speed : 0); ++e) {
                const int score = roughness(s) + (end_matters ? roughness(e) : 0);
                // Only strictly lower scores win, so among equally round pairs the smallest start,
                // then the smallest end, is kept; e.g. start 100, end 200 (score 0) beats start
                // 150, end 200 (score 1).
                if (score < best_score && fits(t.segments[j], steps, s, e, rates)) {
                    best_score = score;
                    best_s = s;
                    best_e = e;
                }
            }
        }
        // No pair up to max_speed gives the shown rates, so both speeds stay undetermined.
        if (best_s < 0)
            continue;
        out.set(t.segments[j].speed_cv, best_s);
        if (end_matters)
            out.set(t.segments[j].speed_cv + 1, best_e);
    }
}

// The tables the decoded CVs give, speeds left undetermined counted as 0.
bool same_tables(const StepTableShape& shape, const DecodedConfig& c, QByteArrayView b) {
    // Undetermined speeds read as 0; both columns are rebuilt with the builder's walker and
    // compared position by position with the block.
    auto speed = [&](int cv) { return c.has(cv) ? c.cv[std::size_t(cv)] : 0; };
    bool same = true;
    std::array<quint8, 256> sound{}, rate{};
    SpeedRamp<decltype(speed)> again{speed};
    walk_step_tables(shape, again, [&](int p, int snd, quint8 r) {
        sound[std::size_t(p)] = quint8(snd);
        rate[std::size_t(p)] = r;
    });
    for (int p = 0; p < 256 && same; ++p)
        same = sound[std::size_t(p)] == quint8(b[ConfigBlock::sound_column + p]) &&
               rate[std::size_t(p)] == quint8(b[ConfigBlock::rate_column + p]);
    return same;
}

void decode_step_tables(QByteArrayView b, DecodedConfig& out) {
    const QByteArrayView sounds = b.sliced(ConfigBlock::sound_column, 256);
    const QByteArrayView rates = b.sliced(ConfigBlock::rate_column, 256);
    // These CVs must already be in out; decode_config_block copies their raw bytes before calling
    // this.
    const int n = out.cv[254], d = out.cv[102], h = out.cv[103];
    std::array<int, 8> points{};
    for (int i = 0; i < 8; ++i)
        points[std::size_t(i)] = out.cv[std::size_t(226 + i)];

    // The counts the shift sounds tell first; when the tables do not come out the same (change
    // points out of order can hide a shift sound), every other pair of counts.
    int fwd = 1, rev = 1;
    // Counts start at 1. Each shift sound k found above position n (CV254) raises the forward
    // count to at least k + 1, and below n the reverse count; a sound exactly at n counts for
    // neither. E.g. shift sound 2 above n gives fwd = 3.
    for (int k = 1; k <= 4; ++k) {
        for (int p = 0; p <= 255; ++p) {
            if (quint8(sounds[p]) == step_shift_sound[std::size_t(k - 1)]) {
                if (p > n)
                    fwd = std::max(fwd, k + 1);
                if (p < n)
                    rev = std::max(rev, k + 1);
            }
        }
    }
    // The first guess goes first, then the other 24 pairs from 1..5, so at most 25 shapes are
    // tried.
    QList<std::pair<int, int>> counts{{fwd, rev}};
    for (int f = 1; f <= 5; ++f)
        for (int r = 1; r <= 5; ++r)
            if (f != fwd || r != rev)
                counts.append({f, r});
    for (const auto& [f, r] : counts) {
        const StepTableShape shape = step_table_shape(n, d, h, f, r, points);
        const Trace trace = trace_of(shape);
        // The sound column does not depend on speeds, so a shape whose sound column differs is
        // rejected before any speed search.
        if (QByteArrayView(reinterpret_cast<const char*>(trace.sound.data()), 256) != sounds)
            continue;
        // Speeds are decoded into a copy so that a rejected shape leaves out untouched; if no pair
        // rebuilds both columns, neither the speeds nor CV224/225 are set.
        DecodedConfig trial = out;
        decode_speeds(trace, rates, trial);
        if (same_tables(shape, trial, b)) {
            // Counts are stored minus one, so counts 1..5 become 0..4.
            trial.set(224, f - 1);
            trial.set(225, r - 1);
            out = trial;
            return;
        }
    }
}

} // namespace

// Bytes 0..2 and 3..5 are 24-bit big-endian start and end, byte 6 holds the output bits and the
// rate flag, and the low two bits of byte 7 give the mode; e.g. 00 10 00 / 00 20 00 gives start
// 4096 and end 8192.
DecodedSlot decode_directory_entry(const std::array<quint8, 8>& e, int firmware_version) {
    auto get24 = [&](int at) {
        return (qint64(e[at]) << 16) | (qint64(e[at + 1]) << 8) | e[at + 2];
    };
    DecodedSlot slot;
    slot.start = get24(0);
    slot.end = get24(3);
    // Which bit of byte 6 marks 22,050 Hz depends on the firmware; that bit is masked out of the
    // outputs, so output bits 0x7B remain with 0x04 and all seven low bits remain with 0x80.
    const quint8 rate_bit =
        firmware_version >= firmware_versions::directory_rate_flag_0x80 ? 0x80 : 0x04;
    slot.sample_rate = (e[6] & rate_bit) ? 22050 : 11025;
    slot.ausgang = e[6] & 0x7F & ~rate_bit;
    slot.mode = e[7] & 3;
    // The upper six bits of byte 7 play no part in whether the slot counts as recorded.
    slot.has_recording = slot.start != 0 || slot.end != 0 || e[6] != 0 || slot.mode != 0;
    return slot;
}

DecodedConfig decode_config_block(QByteArrayView block, int firmware_version) {
    // Longer input is cut and shorter input padded with zeros, so missing bytes read as 0.
    QByteArray b = block.toByteArray().left(ConfigBlock::uploaded_size);
    b.resize(ConfigBlock::uploaded_size, '\0');
    // CV n sits cv_offset bytes into the block and is read unsigned, 0..255.
    auto byte = [&](int cv) { return int(quint8(b[cv + ConfigBlock::cv_offset])); };
    DecodedConfig out;

    // Entries are 8 bytes each from the start of the block, slot n at (n − 1) × 8; directory[0]
    // keeps its defaults.
    for (int n = 1; n <= Project::slot_count; ++n) {
        std::array<quint8, 8> e{};
        for (int i = 0; i < 8; ++i)
            e[std::size_t(i)] = quint8(b[(n - 1) * 8 + i]);
        out.directory[std::size_t(n)] = decode_directory_entry(e, firmware_version);
    }
    for (int i = 0; i < 3; ++i)
        out.programm_version[std::size_t(i)] = quint8(byte(143 + i));

    // CVs the module holds as the project stores them are copied raw; CV149, CV180..217, CV219,
    // CV222..225 and the speeds need the inversions below.
    for (const auto& [first, last] :
         {std::pair{100, 142}, std::pair{146, 148}, std::pair{150, 157}, std::pair{160, 173},
          std::pair{218, 218}, std::pair{220, 221}, std::pair{226, 233}, std::pair{254, 254}})
        for (int cv = first; cv <= last; ++cv)
            out.set(cv, byte(cv));

    const int volume = volume_from_byte(byte(149));
    if (volume >= 0)
        out.set(149, volume);

    // CV210..217 are taken only when nautic_type does not know the type or marks it manual; other
    // types leave them undetermined.
    const int type = byte(218);
    const NauticType* t = nautic_type(type);
    if (!t || t->manual)
        for (int i = 0; i < 8; ++i)
            out.set(210 + i, byte(210 + i));
    // Each entry this type keeps is read from where the builder wrote it: targets 0..23 from CV180
    // onward, 24..31 from CV270 onward. Entries the type drops stay undetermined.
    const std::array<int, 24> target = nautic_targets(type);
    for (int e = 0; e < 24; ++e) {
        const int z = target[std::size_t(e)];
        if (z >= 0)
            out.set(180 + e, byte(z < 24 ? 180 + z : 270 + z - 24));
    }

    // The pulse for each index, negative pulses counted as 0, is compared with CV263's byte; when
    // several indices match, the last one is kept.
    for (int index = 0; index < neutral_position_count; ++index)
        if (std::max(0, neutral_position_pulse(index)) == byte(263))
            out.set(219, index);
    // Returns the first index holding the value, or -1 when none does, so an unmatched byte leaves
    // the CV undetermined.
    const auto index_of = [](const auto& table, int value) {
        const auto it = std::find(table.begin(), table.end(), value);
        return it == table.end() ? -1 : int(it - table.begin());
    };
    if (const int i = index_of(light_flicker_module_value, byte(222)); i >= 0)
        out.set(222, i);
    if (const int i = index_of(volume_reduction_module_value, byte(223)); i >= 0)
        out.set(223, i);

    decode_step_tables(QByteArrayView(b), out);
    return out;
}

QList<int> apply_decoded_config(Project& p, const DecodedConfig& c) {
    // Snapshot taken before any setter runs, so the result lists only CVs whose value differs at
    // the end.
    std::array<int, 256> before{};
    for (int n = Project::first_cv; n <= Project::last_cv; ++n)
        before[std::size_t(n)] = p.txt_cv(n);
    // Writes a CV only when the block determined it; undetermined CVs keep the project's value.
    auto field = [&](int n) {
        if (c.has(n))
            p.set_txt_cv(n, c.cv[std::size_t(n)]);
    };

    // CV100, CV101 and CV220 are read without has(), because decode_config_block always sets them
    // from raw bytes.
    apply_mode_flags(p, c.cv[100], c.cv[101], MixOrder::before_boxes);
    p.set_chk_cv220(0, c.cv[220] & 1);
    p.set_chk_cv220(1, (c.cv[220] >> 1) & 1);
    for (int n = 102; n <= 142; ++n)
        field(n);
    // Bits 0..3 of CV146 are four separate checkboxes.
    for (int channel = 0; channel < 4; ++channel)
        p.set_chk_cv146(channel, (c.cv[146] >> channel) & 1);

    // A 0 byte means the box was unticked, and the field's number cannot then be known, so only
    // the tick is set.
    p.set_indicators_auto_off(c.cv[147] != 0);
    if (c.cv[147] != 0)
        field(147);
    p.set_brake_light_afterglow(c.cv[148] != 0);
    if (c.cv[148] != 0)
        field(148);
    field(149);

    // CV149 + k holds four flags for k in bits 0..3.
    for (int k = 1; k <= Project::zufall_count; ++k)
        for (int b = 0; b < 4; ++b)
            p.set_zufall(k, b, (c.cv[std::size_t(149 + k)] >> b) & 1);
    // Only bits set to 1 call set_ausgang_funktion: bits of the low CV give functions 0..7, bits
    // of the high CV give functions 8..15.
    for (int ausgang = 1; ausgang <= Project::ausgang_count; ++ausgang) {
        for (int f = 0; f < 8; ++f)
            if ((c.cv[std::size_t(ausgang_cv_low(ausgang))] >> f) & 1)
                p.set_ausgang_funktion(ausgang, f);
        for (int f = 0; f < 8; ++f)
            if ((c.cv[std::size_t(ausgang_cv_high(ausgang))] >> f) & 1)
                p.set_ausgang_funktion(ausgang, 8 + f);
    }

    for (int e = 0; e < Project::nautic_count; ++e)
        if (c.has(180 + e))
            p.set_nautic_value(e, c.cv[std::size_t(180 + e)]);
    for (int n = 210; n <= 217; ++n)
        field(n);
    // Set without has(), since CV218 is always copied raw.
    p.set_nautic_type(c.cv[218]);
    if (c.has(219))
        p.set_neutral_position(c.cv[219]);
    field(221);
    if (c.has(222))
        p.set_light_flicker(c.cv[222]);
    if (c.has(223))
        p.set_volume_reduction(c.cv[223]);
    if (c.has(224))
        p.set_fg_vw(c.cv[224]);
    if (c.has(225))
        p.set_fg_rw(c.cv[225]);
    for (int n = 226; n <= 254; ++n)
        field(n);

    // Only CVs for which is_project_cv holds are reported, in ascending order.
    QList<int> changed;
    for (int n = Project::first_cv; n <= Project::last_cv; ++n)
        if (is_project_cv(n) && p.txt_cv(n) != before[std::size_t(n)])
            changed.append(n);
    return changed;
}
