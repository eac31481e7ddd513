/*
 * Finds where to cut a recording into a seamless loop and checks the wrap of an existing loop.
 * plan_loop first trims clicks from the outer quarters with usable_range. It then asks find_period
 * for the repeating period, using normalised autocorrelation. Next it tries loop lengths near
 * whole multiples of that period from a rising zero crossing, scoring each by how alike the
 * samples after its start and after its end are. Without a period it takes a near-longest span
 * with a fixed crossfade. render_loop cuts and crossfades by the plan. seam_figures and check_seam
 * measure the wrap of a loop treated as circular against the loop's own statistics.
 */
#include "sound/seamless_loop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// v is taken by value because nth_element reorders it. The index is floor(q * (n - 1)), so 1001
// values at q = 0.999 give element 999 in sorted order.
double percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0.0;
    const auto k = size_t(std::clamp(q, 0.0, 1.0) * double(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + qsizetype(k), v.end());
    return v[k];
}

// Normalised cross-correlation of `n` samples at `a` and at `b`, with a penalty for unlike
// levels, so a quiet stretch does not pass for a match.
double similarity(const float* a, const float* b, qint64 n) {
    double ab = 0, aa = 0, bb = 0;
    for (qint64 i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    if (aa <= 0 || bb <= 0)
        return 0.0;
    const double level = std::min(aa, bb) / std::max(aa, bb);
    // The level factor lowers the score for unlike loudness. If b is a at half amplitude, the
    // correlation is 1 but the energies differ by a factor of 4, giving sqrt(0.25) and a score of
    // 0.5.
    return ab / std::sqrt(aa * bb) * std::sqrt(level);
}

// The part of `x` without the clicks and bursts of its first and last quarter: a sample
// whose step or level stands far above the recording's own 99.9th percentile marks one.
std::pair<qint64, qint64> usable_range(const std::vector<float>& x, int rate) {
    const auto n = qint64(x.size());
    if (n < 8)
        return {0, n};
    std::vector<double> steps(static_cast<size_t>(n - 1));
    std::vector<double> levels(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i) {
        levels[size_t(i)] = std::fabs(x[size_t(i)]);
        if (i > 0)
            steps[size_t(i - 1)] = std::fabs(double(x[size_t(i)]) - x[size_t(i - 1)]);
    }
    const double step_limit = 4.0 * percentile(steps, 0.999) + 1e-6;
    const double level_limit = 2.0 * percentile(levels, 0.999) + 1e-6;
    auto odd = [&](qint64 i) {
        return levels[size_t(i)] > level_limit || (i > 0 && steps[size_t(i - 1)] > step_limit);
    };
    // guard is 10 ms of samples kept clear of a marked sample; at 22,050 Hz that is 220.
    const qint64 guard = rate / 100;
    qint64 from = 0;
    qint64 to = n;
    // Scans back from the quarter mark, so the marked sample nearest the middle decides. A click
    // at 1000 moves the start to 1220 at 22,050 Hz.
    for (qint64 i = n / 4; i >= 0; --i) {
        if (odd(i)) {
            from = std::min(n, i + guard);
            break;
        }
    }
    for (qint64 i = n - n / 4; i < n; ++i) {
        if (odd(i)) {
            // Clamped at from, so the range is never negative.
            to = std::max(from, i - guard);
            break;
        }
    }
    return {from, to};
}

// Circular windowed mean of `values` over `width` positions starting at each index.
std::vector<double> window_means(const std::vector<double>& values, qint64 width) {
    // The prefix sums run width positions past the end and wrap with i % n, so windows near the
    // end continue at the start, as a loop plays. values must not be empty.
    const auto n = qint64(values.size());
    std::vector<double> prefix(size_t(n + width + 1), 0.0);
    for (qint64 i = 0; i < n + width; ++i)
        prefix[size_t(i + 1)] = prefix[size_t(i)] + values[size_t(i % n)];
    std::vector<double> out(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        out[size_t(i)] = (prefix[size_t(i + width)] - prefix[size_t(i)]) / double(width);
    return out;
}

} // namespace

std::optional<Period> find_period(const std::vector<float>& x, int rate, qint64 from, qint64 to) {
    if (rate <= 0)
        return std::nullopt;
    from = std::clamp<qint64>(from, 0, qint64(x.size()));
    to = std::clamp<qint64>(to, from, qint64(x.size()));
    // From the whole sample below the shortest period, so a period just above it is a peak.
    const auto lo = std::max<qint64>(2, qint64(std::floor(loop_period_min_seconds * rate)));
    const qint64 span = to - from;
    // The window holds at least two of the longest periods searched.
    const qint64 hi = std::min(qint64(loop_period_max_seconds * rate), span / 3);
    if (hi <= lo + 2)
        return std::nullopt;
    // At most a second of products, leaving room for lags up to hi + 1.
    const qint64 terms = std::min<qint64>(rate, span - hi - 1);
    // Centres the stretch a[0 .. terms + hi] in the range. For a 100,000-sample span at 22,050 Hz:
    // (100000 − 22050 − 1324) / 2 = 38313.
    const float* a = x.data() + from + (span - terms - hi - 1) / 2;

    double e0 = 0;
    for (qint64 i = 0; i < terms; ++i)
        e0 += double(a[i]) * a[i];
    // A silent reference window has no period.
    if (e0 <= 0)
        return std::nullopt;
    // Energy of the lagged window, slid along with the lag.
    double el = 0;
    // el starts as the energy of the window at lag lo - 1. Each later lag adds the sample entering
    // and drops the one leaving, so it is never summed afresh.
    for (qint64 i = 0; i < terms; ++i)
        el += double(a[i + lo - 1]) * a[i + lo - 1];
    // Sized hi + 2 so that peak(hi) can read r[hi + 1].
    std::vector<double> r(size_t(hi + 2), 0.0);
    for (qint64 lag = lo - 1; lag <= hi + 1; ++lag) {
        if (lag > lo - 1)
            el += double(a[lag + terms - 1]) * a[lag + terms - 1] - double(a[lag - 1]) * a[lag - 1];
        double sum = 0;
        for (qint64 i = 0; i < terms; ++i)
            sum += double(a[i]) * a[i + lag];
        r[size_t(lag)] = el > 0 ? sum / std::sqrt(e0 * el) : 0.0;
    }
    auto peak = [&](qint64 lag) {
        // Plateaus count as peaks.
        return r[size_t(lag)] >= r[size_t(lag - 1)] && r[size_t(lag)] >= r[size_t(lag + 1)];
    };
    double best = 0;
    for (qint64 lag = lo; lag <= hi; ++lag) {
        if (peak(lag))
            best = std::max(best, r[size_t(lag)]);
    }
    // Below 0.6 no lag repeats clearly enough.
    if (best < 0.6)
        return std::nullopt;
    // The shortest lag nearly as alike as the best: the period, not a multiple of it.
    for (qint64 lag = lo; lag <= hi; ++lag) {
        if (!peak(lag) || r[size_t(lag)] < 0.92 * best)
            continue;
        const double y0 = r[size_t(lag - 1)];
        const double y1 = r[size_t(lag)];
        const double y2 = r[size_t(lag + 1)];
        const double curve = y0 - 2 * y1 + y2;
        // Parabolic interpolation through the three values, used only at a true maximum and
        // clamped to half a sample. For example y0 = 0.8, y1 = 0.9, y2 = 0.85 gives curve −0.15
        // and shift 0.167, toward the higher neighbour.
        const double shift = curve < 0 ? std::clamp(0.5 * (y0 - y2) / curve, -0.5, 0.5) : 0.0;
        return Period{double(lag) + shift, y1};
    }
    return std::nullopt;
}

LoopPlan plan_loop(const std::vector<float>& x, int rate) {
    LoopPlan plan;
    if (rate <= 0)
        return plan;
    const auto [from, to] = usable_range(x, rate);
    const std::optional<Period> period = find_period(x, rate, from, to);
    const float* data = x.data();

    if (period) {
        const double p = period->samples;
        // The crossfade lasts at least 10 ms and at least one period. With p = 300 at 22,050 Hz:
        // max(221, 300) = 300.
        const qint64 fade = std::max(qint64(std::lround(loop_min_crossfade_seconds * rate)),
                                     qint64(std::lround(p)));
        // Start on a rising zero crossing, as a cut in an editor would.
        qint64 start = from;
        // Only the first period is searched; without a rising crossing there the start stays at
        // from.
        for (qint64 i = from + 1; i < std::min(to, from + qint64(p) + 1); ++i) {
            if (data[i - 1] < 0 && data[i] >= 0) {
                start = i;
                break;
            }
        }
        // The loop must leave fade samples after its end, because render_loop reads them. If room
        // holds no whole period, the count loop runs zero times and the plain branch follows.
        const qint64 room = to - start - fade;
        const auto most = qint64(std::floor(double(room) / p));
        double best_score = -2;
        std::vector<std::pair<qint64, double>> per_count; // best length and score per count
        // Tries the nine largest whole-period counts at most.
        for (qint64 k = std::max<qint64>(1, most - 8); k <= most; ++k) {
            const qint64 centre = std::llround(double(k) * p);
            // Searches ±(2 + 3 % of k) samples around k·p, kept under half a period. For k = 100
            // and p = 300 that is 29,995 to 30,005.
            const qint64 reach = std::min(qint64(p / 2) - 1, 2 + qint64(std::ceil(0.03 * k)));
            std::pair<qint64, double> top{0, -2};
            for (qint64 len = centre - reach; len <= centre + reach; ++len) {
                if (len <= 0 || len > room)
                    continue;
                // When playback wraps, the samples after the loop's end are crossfaded into its
                // start, so a high score means the join blends like material.
                const double s = similarity(data + start, data + start + len, fade);
                if (s > top.second)
                    top = {len, s};
            }
            if (top.first > 0) {
                per_count.push_back(top);
                best_score = std::max(best_score, top.second);
            }
        }
        // The longest loop that continues nearly as well as the best one.
        for (auto it = per_count.rbegin(); it != per_count.rend(); ++it) {
            if (it->second < best_score - 0.01)
                continue;
            plan.ok = true;
            plan.start = start;
            plan.length = it->first;
            plan.period = p;
            plan.periods = int(std::lround(double(it->first) / p));
            plan.crossfade = fade;
            // Below 0.9 the sides are unlike enough that equal power keeps the level steadier than
            // equal amplitude would.
            plan.equal_power = it->second < 0.9;
            return plan;
        }
    }

    // No period (or too little of it): the longest loop with a power-keeping crossfade.
    const qint64 span = to - from;
    const qint64 fade =
        std::min(qint64(std::lround(loop_plain_crossfade_seconds * rate)), span / 4);
    if (fade < 1 || span < 4)
        return plan;
    const qint64 longest = span - fade;
    // Lengths are searched down to 100 ms shorter, but not below the fade. The comparison is
    // strict, so ties keep the longer length.
    const qint64 shortest = std::max(fade, longest - rate / 10);
    std::pair<qint64, double> top{longest, -2};
    for (qint64 len = longest; len >= shortest; --len) {
        const double s = similarity(data + from, data + from + len, fade);
        if (s > top.second)
            top = {len, s};
    }
    plan.ok = true;
    plan.start = from;
    plan.length = top.first;
    plan.crossfade = fade;
    plan.equal_power = true;
    return plan;
}

std::vector<float> render_loop(const std::vector<float>& x, const LoopPlan& plan) {
    if (!plan.ok || plan.start < 0 || plan.length <= 0 ||
        plan.start + plan.length + plan.crossfade > qint64(x.size()))
        return {};
    std::vector<float> y(x.begin() + plan.start, x.begin() + plan.start + plan.length);
    // t sits at sample centres, so neither gain reaches 0 or 1 exactly: a fade of 4 gives t =
    // 0.125, 0.375, 0.625 and 0.875.
    const qint64 fade = std::min(plan.crossfade, plan.length);
    for (qint64 j = 0; j < fade; ++j) {
        const double t = (double(j) + 0.5) / double(fade);
        const double in = plan.equal_power ? std::sin(t * std::numbers::pi / 2) : t;
        const double out = plan.equal_power ? std::cos(t * std::numbers::pi / 2) : 1.0 - t;
        // At j = 0 the out gain is nearly 1, so y[0] is mostly x[start + length], the sample that
        // naturally follows y[length - 1]. The wrap therefore continues the recording.
        y[size_t(j)] = float(double(x[size_t(plan.start + j)]) * in +
                             double(x[size_t(plan.start + plan.length + j)]) * out);
    }
    return y;
}

SeamFigures seam_figures(const std::vector<float>& y, int rate) {
    SeamFigures f;
    const auto n = qint64(y.size());
    if (n < 4 || rate <= 0)
        return f;
    // Indices wrap modulo n, so the loop is measured as if played twice in a row.
    auto z = [&](qint64 i) { return double(y[size_t(i % n)]); };

    std::vector<double> steps(static_cast<size_t>(n - 1));
    for (qint64 i = 1; i < n; ++i)
        steps[size_t(i - 1)] = std::fabs(z(i) - z(i - 1));
    f.step_p999 = percentile(steps, 0.999);
    // The step from the last sample back to the first, which is left out of the percentile.
    f.wrap_step = std::fabs(z(0) - z(n - 1));

    // 2 ms of samples, 44 at 22,050 Hz.
    const qint64 width = std::clamp<qint64>(qint64(std::lround(0.002 * rate)), 1, n);
    std::vector<double> squares(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        squares[size_t(i)] = z(i) * z(i);
    std::vector<double> ms = window_means(squares, width);
    // A window starting width / 2 before the end straddles the wrap: with 44, it covers the last
    // 22 samples and the first 22.
    f.wrap_rms = std::sqrt(ms[size_t((n - width / 2) % n)]);
    for (double& v : ms)
        v = std::sqrt(v);
    // Converted to RMS before the percentile is taken.
    f.rms_p1 = percentile(ms, 0.01);

    const std::optional<Period> period = find_period(y, rate);
    // The period must fit at least four times into the loop.
    if (!period || period->samples * 4 > double(n))
        return f;
    const auto p = qint64(std::lround(period->samples));
    f.period = int(p);
    std::vector<double> diff(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i) {
        const double d = z(i) - z(i + p);
        diff[size_t(i)] = d * d;
    }
    // md[i] averages the differences over [i, i + p), which compares the samples in [i, i + 2p).
    const std::vector<double> md = window_means(diff, p);
    // Windows [i, i + 2p) that hold the wrap between n - 1 and n, and those that do not.
    for (qint64 i = 0; i < n; ++i) {
        const double d = std::sqrt(md[size_t(i)]);
        // With n = 1000 and p = 100, windows from i = 801 on cross the wrap.
        if (i > n - 2 * p)
            f.period_diff_wrap = std::max(f.period_diff_wrap, d);
        else
            f.period_diff_elsewhere = std::max(f.period_diff_elsewhere, d);
    }
    return f;
}

SeamCheck check_seam(const std::vector<float>& loop, int rate) {
    const SeamFigures f = seam_figures(loop, rate);
    SeamCheck c;
    // Differences of one 8-bit step are the grid, not a fault.
    constexpr double grid = 1.5 / 128.0;
    c.step_ratio = f.wrap_step / std::max(f.step_p999, 1e-9);
    c.click = f.wrap_step > f.step_p999 && f.wrap_step > grid;
    // The 1e-9 floors keep the logarithm finite for silence.
    c.dropout_db = 20.0 * std::log10(std::max(f.wrap_rms, 1e-9) / std::max(f.rms_p1, 1e-9));
    c.dropout = f.rms_p1 > 0 && c.dropout_db < -3.0 && f.rms_p1 - f.wrap_rms > grid / 2;
    if (f.period > 0) {
        c.rhythm_ratio = f.period_diff_wrap / std::max(f.period_diff_elsewhere, 1e-9);
        // Tested only when a period was found that fits four times into the loop.
        c.rhythm = c.rhythm_ratio > 1.5 && f.period_diff_wrap > grid;
    }
    return c;
}
