#pragma once

// A project whose every driving-sound slot holds a sine of its own frequency, and the
// measurements the preview tests make on what it renders.

#include "core/new_project.h"
#include "core/project.h"
#include "sound/test_wav.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <vector>

namespace sine_project {

struct Tone {
    int slot;
    double hz;
    double seconds; // whole periods, so a loop of it has no seam
};

// The gears stay far below the sounds that play once, even at 200 %.
inline const std::vector<Tone> tones{
    {1, 600, 0.3},   {2, 110, 1.0},   {7, 800, 0.25},  {39, 150, 1.0},  {42, 170, 1.0},
    {45, 190, 1.0},  {48, 210, 1.0},  {51, 230, 1.0},  {53, 1000, 0.2}, {55, 1200, 0.2},
    {57, 1400, 0.2}, {59, 1600, 0.2}, {61, 1800, 0.2},
};

inline double hz_of(int slot) {
    for (const Tone& t : tones) {
        if (t.slot == slot)
            return t.hz;
    }
    return 0.0;
}

constexpr double amplitude = 0.5;

// 8-bit samples of a sine at 22,050 Hz.
inline QByteArray sine(double hz, double seconds) {
    const int n = int(std::lround(seconds * 22050));
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(128 + std::lround(127 * amplitude * std::sin(2 * M_PI * hz * i / 22050)));
    return b;
}

// N = 128, D = 5, H = 3; five forward gears shifting at 150, 170, 190, 210 with speeds
// rising from 100 % (gear 1) to 200 % (gear 5); one reverse gear from 100 % to 150 %.
// Every slot of `tones` holds its sine, written into `folder`.
inline Project make(const QString& folder) {
    Project p;
    new_project(p);
    const std::vector<int> cvs{254, 128, 102, 5,   103, 3,   224, 4,   225, 0,   226,
                               150, 227, 170, 228, 190, 229, 210, 234, 100, 235, 150,
                               236, 110, 237, 160, 238, 120, 239, 170, 240, 130, 241,
                               180, 242, 140, 243, 200, 244, 100, 245, 150};
    for (size_t i = 0; i < cvs.size(); i += 2)
        p.set_cv_raw(cvs[i], cvs[i + 1]);
    for (const Tone& t : tones) {
        const QString path = QDir(folder).filePath(QStringLiteral("slot%1.wav").arg(t.slot));
        test_wav::write(path, test_wav::bytes({}, sine(t.hz, t.seconds)));
        p.slot(t.slot).filename = path;
    }
    return p;
}

// The frequency of the signal in samples [from, to) from its rising zero crossings; the
// signal must have fallen below -0.1 of full scale between two of them, so the 8-bit
// recordings' noise near zero counts no crossing twice. 0 when there are fewer than two.
inline double frequency(const std::vector<qint16>& y, qsizetype from, qsizetype to) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    bool armed = false;
    for (qsizetype i = std::max<qsizetype>(from, 1); i < to; ++i) {
        if (y[i] < -3277)
            armed = true;
        if (armed && y[i - 1] < 0 && y[i] >= 0) {
            const double t = double(i - 1) + double(y[i - 1]) / double(y[i - 1] - y[i]);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
            armed = false;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * 22050.0 / (last - first);
}

// Which of the sounds that play once is heard in each 10 ms window (0: none of them), as
// runs of equal labels: (slot, windows).
inline std::vector<std::pair<int, int>> once_runs(const std::vector<qint16>& y) {
    std::vector<std::pair<int, int>> runs;
    constexpr qsizetype window = 220;
    for (qsizetype at = 0; at + window <= qsizetype(y.size()); at += window) {
        const double f = frequency(y, at, at + window);
        int label = 0;
        for (const Tone& t : tones) {
            if (t.seconds < 0.9 && std::abs(f - t.hz) < 0.03 * t.hz)
                label = t.slot;
        }
        if (!runs.empty() && runs.back().first == label)
            ++runs.back().second;
        else
            runs.push_back({label, 1});
    }
    // Windows that mix a fading sound with the next may be misread: runs of one or two.
    std::vector<std::pair<int, int>> kept;
    for (const auto& r : runs) {
        if (r.second < 3)
            continue;
        if (!kept.empty() && kept.back().first == r.first)
            kept.back().second += r.second;
        else
            kept.push_back(r);
    }
    std::erase_if(kept, [](const auto& r) { return r.first == 0; });
    return kept;
}

} // namespace sine_project
