#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// Major, minor and sub-minor digit of this program.
inline constexpr std::array<quint8, 3> programm_version{1, 3, 0};

// "KORA-8 Tonlotse V1.30": the window caption and the VERSION of every project file written.
inline QString version_string() {
    return QStringLiteral("KORA-8 Tonlotse V%1.%2%3")
        .arg(programm_version[0])
        .arg(programm_version[1])
        .arg(programm_version[2]);
}
