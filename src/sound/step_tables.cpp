#include "sound/step_tables.h"

#include "core/project.h"
#include "core/safe_file.h"

#include <QDir>
#include <cmath>

namespace {

constexpr int idle_sound = 2;
constexpr int start_sound = 53;
constexpr std::array<int, 5> gear_sound{39, 42, 45, 48, 51};
constexpr std::array<int, 4> shift_sound{55, 57, 59, 61};
constexpr int transition_rate = 135;

int clamp_byte(int value) {
    return qBound(0, value, 255);
}

// 13,500 / Z, halves to the even neighbour. A speed too low for a byte (or none at all)
// plays at the slowest rate the byte holds.
quint8 rate_for(double z) {
    if (!(z > 0.0))
        return 255;
    return quint8(qBound(1.0, std::nearbyint(13500.0 / z), 255.0));
}

// Z and A carry from position to position and from the forward into the reverse pass.
struct Ramp {
    double z = 0.0;
    double a = 0.0;

    // A ramp without positions keeps the start speed rather than dividing by zero.
    void start(int start_speed, int end_speed, int w) {
        z = start_speed;
        a = w > 0 ? std::nearbyint(end_speed - z) / w : 0.0;
    }
    quint8 step(bool grow) {
        const quint8 r = rate_for(z);
        if (grow)
            z += a;
        return r;
    }
};

// Change points beyond the chosen number of gears are never reached; their fields are
// rewritten as the page's field would be, so a real change marks the project changed.
void rewrite_change_point(Project& project, int cv, int value) {
    project.set_txt_cv(cv, value);
}

} // namespace

StepTables compute_step_tables(Project& project) {
    const int n = clamp_byte(project.cv(254));
    const int d = clamp_byte(project.cv(102));
    const int h = clamp_byte(project.cv(103));
    const int gears_fwd = qBound(1, project.cv(224) + 1, 5);
    const int gears_rev = qBound(1, project.cv(225) + 1, 5);

    std::array<int, 5> s{}; // s[1..4]
    std::array<int, 5> r{};
    for (int k = 1; k <= 4; ++k) {
        s[k] = clamp_byte(project.cv(225 + k));
        r[k] = clamp_byte(project.cv(229 + k));
    }
    for (int k = 4; k >= 1; --k) {
        if (gears_fwd <= k) {
            s[k] = 256;
            rewrite_change_point(project, 225 + k, 255);
        }
    }
    for (int k = 4; k >= 1; --k) {
        if (gears_rev <= k) {
            r[k] = -1;
            rewrite_change_point(project, 229 + k, 0);
        }
    }
    auto fwd_speed = [&](int gear, int end) { return project.cv(234 + 2 * (gear - 1) + end); };
    auto rev_speed = [&](int gear, int end) { return project.cv(244 + 2 * (gear - 1) + end); };

    StepTables t;
    Ramp ramp;
    auto put = [&](int p, int sound, quint8 rate) {
        t.sound[p] = quint8(sound);
        t.rate[p] = rate;
    };

    for (int p = n; p <= 255; ++p) {
        if (p < n + d)
            put(p, idle_sound, transition_rate);
        if (p == n + d) {
            put(p, start_sound, transition_rate);
            ramp.start(fwd_speed(1, 0), fwd_speed(1, 1), s[1] - n - d - h - 1);
        }
        for (int k = 1; k <= 4; ++k) {
            if (p == s[k]) {
                put(p, shift_sound[k - 1], transition_rate);
                const int w = k < 4 ? s[k + 1] - s[k] - h - 1 : 255 - s[4] - h;
                ramp.start(fwd_speed(k + 1, 0), fwd_speed(k + 1, 1), w);
            }
        }
        // Gear g runs from its lower boundary b to the next one; the first h positions
        // keep its start speed.
        for (int g = 1; g <= 5; ++g) {
            const int lower = g == 1 ? n + d : s[g - 1];
            const bool inside = p > lower && (g == 5 || p < s[g]);
            if (inside)
                put(p, gear_sound[g - 1], ramp.step(p > lower + h));
        }
    }

    for (int p = n; p >= 0; --p) {
        if (p > n - d)
            put(p, idle_sound, transition_rate);
        if (p == n - d) {
            put(p, start_sound, transition_rate);
            ramp.start(rev_speed(1, 0), rev_speed(1, 1), n - d - r[1] - h - 1);
        }
        for (int k = 1; k <= 4; ++k) {
            if (p == r[k]) {
                put(p, shift_sound[k - 1], transition_rate);
                const int w = k < 4 ? r[k] - r[k + 1] - h - 1 : r[4] - h - 1;
                ramp.start(rev_speed(k + 1, 0), rev_speed(k + 1, 1), w);
            }
        }
        for (int g = 1; g <= 5; ++g) {
            const int upper = g == 1 ? n - d : r[g - 1];
            const bool inside = p < upper && (g == 5 || p > r[g]);
            if (inside)
                put(p, gear_sound[g - 1], ramp.step(p < upper - h));
        }
    }
    return t;
}

QByteArray step_table_log(const StepTables& tables) {
    QByteArray log;
    log.reserve(256 * 14);
    for (int p = 0; p < 256; ++p) {
        log += QByteArray::number(p) + '\t' + QByteArray::number(tables.sound[p]) + '\t' +
               QByteArray::number(tables.rate[p]) + "\r\n";
    }
    return log;
}

bool write_step_table_log(const StepTables& tables, const QString& folder, QString* reason) {
    const QString failure = write_file_whole(
        folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("fahrstufen.log")),
        step_table_log(tables));
    if (reason)
        *reason = failure;
    return failure.isEmpty();
}
