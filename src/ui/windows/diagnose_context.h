#pragma once

#include <QChar>
#include <QString>
#include <functional>
#include <optional>

class ModuleLink;
class Project;
class ReportSender;

// What the step chart needs of the diagnostics window: whether it is open (`diagnose_aktiv`)
// and the table position it shows (nothing while its box is empty).
struct DiagnoseLive {
    bool diagnose_aktiv = false;
    std::optional<int> table_position;
};

// What the diagnostics window uses of the main window.
struct DiagnoseContext {
    ModuleLink& link;
    const Project& project;
    DiagnoseLive& live;
    QString web_host;
    ReportSender* reports = nullptr;
    // The main window's draw_fg: redraws the step chart from `live`.
    std::function<void()> draw_fg;
    QChar decimal = QLatin1Char('.');
};
