/*
 * Builds two 256-entry tables that give each throttle position a sound number and a playback rate
 * value, from CVs read through the project. compute_step_tables reads the gear counts, change
 * points, zero point, dead band and hysteresis, and rewrites the unused change points. It then
 * runs walk_step_tables with a SpeedRamp over the project's CVs. step_table_log renders the tables
 * as text, and write_step_table_log saves that text as fahrstufen.log.
 */
#include "sound/step_tables.h"

#include "core/project.h"
#include "core/safe_file.h"

#include <QDir>
#include <cmath>

namespace {

int clamp_byte(int value) {
    return qBound(0, value, 255);
}

} // namespace

quint8 rate_for(double z) {
    if (!(z > 0.0))
        return 255;
    // Examples: z = 100 gives 135; z = 27 gives 500, capped at 255; z = 20000 gives 0.675, raised
    // to 1. Zero, negative and NaN speeds give 255.
    return quint8(qBound(1.0, std::nearbyint(13500.0 / z), 255.0));
}

namespace {

// Change points beyond the chosen number of gears are never reached; their fields are
// rewritten as the page's field would be, so a real change marks the project changed.
void rewrite_change_point(Project& project, int cv, int value) {
    project.set_txt_cv(cv, value);
}

} // namespace

StepTableShape step_table_shape(int n, int d, int h, int gears_fwd, int gears_rev,
                                const std::array<int, 8>& change_points) {
    StepTableShape t;
    t.n = n;
    t.d = d;
    t.h = h;
    for (int k = 1; k <= 4; ++k) {
        // With 3 forward gears, s[1] and s[2] come from the stored points and s[3] and s[4] become
        // 256, a position the forward pass never reaches; the reverse -1 likewise lies below
        // position 0.
        t.s[std::size_t(k)] = gears_fwd <= k ? 256 : clamp_byte(change_points[std::size_t(k - 1)]);
        t.r[std::size_t(k)] = gears_rev <= k ? -1 : clamp_byte(change_points[std::size_t(k + 3)]);
    }
    return t;
}

StepTables compute_step_tables(Project& project) {
    // CV224 = 2 means three forward gears; the counts are held to 1..5.
    const int gears_fwd = qBound(1, project.cv(224) + 1, 5);
    const int gears_rev = qBound(1, project.cv(225) + 1, 5);
    std::array<int, 8> points{};
    for (int i = 0; i < 8; ++i)
        points[std::size_t(i)] = project.cv(226 + i);
    const StepTableShape shape =
        step_table_shape(clamp_byte(project.cv(254)), clamp_byte(project.cv(102)),
                         clamp_byte(project.cv(103)), gears_fwd, gears_rev, points);
    // With three forward gears this rewrites CV229 and then CV228 to 255; the shape was already
    // taken from the stored values.
    for (int k = 4; k >= 1; --k)
        if (gears_fwd <= k)
            rewrite_change_point(project, 225 + k, 255);
    for (int k = 4; k >= 1; --k)
        if (gears_rev <= k)
            rewrite_change_point(project, 229 + k, 0);

    StepTables t;
    auto speed = [&project](int cv) { return project.cv(cv); };
    SpeedRamp<decltype(speed)> ramp{speed};
    // Positions the passes never put keep 0 in both tables.
    walk_step_tables(shape, ramp, [&](int p, int sound, quint8 rate) {
        t.sound[std::size_t(p)] = quint8(sound);
        t.rate[std::size_t(p)] = rate;
    });
    return t;
}

QByteArray step_table_log(const StepTables& tables) {
    QByteArray log;
    // The reservation is only an estimate of the text size.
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
