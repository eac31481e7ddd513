#pragma once

#include "ui/windows/diagnose_context.h"
#include "ui/windows/report_sender.h"

#include <QObject>
#include <QPointer>

class FrmDiagnose;
class FrmUsbtest;
class MainWindow;
class Session;

// The diagnostics, debugger, download, manual and About windows: opened on the main window's
// requests and closed when it closes. A child of the main window (found with `of`), made by
// the window's owner with the session they work on.
class SecondaryWindows : public QObject {
    Q_OBJECT
public:
    SecondaryWindows(Session& session, MainWindow& window);
    static SecondaryWindows* of(MainWindow& window);

    // `diagnose_aktiv` and the live table position, for the step chart.
    const DiagnoseLive& live() const { return live_; }

    FrmDiagnose* open_diagnostics();
    FrmUsbtest* open_debugger();
    void open_about();
    void open_manual();
    void open_download(int page);
    void open_klang_depot();
    void close_all();

    FrmDiagnose* diagnose() const { return diagnose_; }
    FrmUsbtest* debugger() const { return debugger_; }

Q_SIGNALS:
    // After every poll and when the diagnostics window closes: the chart redraws its marker.
    void diagnose_live_changed(const DiagnoseLive& live);

private:
    QChar decimal() const;

    Session& session_;
    MainWindow& window_;
    DiagnoseLive live_;
    ReportSender reports_;
    QPointer<FrmDiagnose> diagnose_;
    QPointer<FrmUsbtest> debugger_;
};
