#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

class Project;

// For every throttle position 0 to 255: the sound number and the playback rate value.
struct StepTables {
    std::array<quint8, 256> sound{};
    std::array<quint8, 256> rate{};
};

// Rewrites the stored change points that the gear counts leave out (forward to 255, reverse
// to 0) through the project, then computes both passes.
StepTables compute_step_tables(Project& project);

// 256 lines "p<TAB>sound<TAB>rate" with CR LF.
QByteArray step_table_log(const StepTables& tables);

// Writes fahrstufen.log into `folder`, whole or not at all; false, and `reason` says why,
// when it cannot be written.
bool write_step_table_log(const StepTables& tables, const QString& folder,
                          QString* reason = nullptr);
