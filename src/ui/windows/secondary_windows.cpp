/*
 * Opens the secondary windows on the main window's requests and closes them when it closes. It
 * keeps at most one diagnostics window and one debugger window, each in a QPointer that reads null
 * once the window is gone, so the next request makes a new one. The diagnostics window gets a
 * context with a callback that emits diagnose_live_changed, and the constructor routes that signal
 * to the step chart's live marker. About runs modally; the manual and the web pages go to the
 * desktop's default handler.
 */
#include "ui/windows/secondary_windows.h"

#include "core/program_version.h"
#include "link/module_link.h"
#include "ui/main/config_editor.h"
#include "ui/main/main_window.h"
#include "ui/main/step_chart.h"
#include "ui/windows/frm_diagnose.h"
#include "ui/windows/frm_info.h"
#include "ui/windows/frm_usbtest.h"
#include "ui/windows/web_pages.h"
#include "workflow/session.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// Where the installed manuals are, seen from the program's folder (set by the install rules).
#ifndef TONLOTSE_DOCDIR_FROM_BINDIR
#define TONLOTSE_DOCDIR_FROM_BINDIR "../share/doc/tonlotse"
#endif

SecondaryWindows::SecondaryWindows(Session& session, MainWindow& window)
    : QObject(&window), session_(session), window_(window), reports_(this) {
    // `of` finds this object by this name among the main window's direct children, so the two
    // names must stay equal.
    setObjectName(QStringLiteral("secondary_windows"));
    connect(&window, &MainWindow::open_diagnostics_requested, this, [this] { open_diagnostics(); });
    connect(&window, &MainWindow::open_debugger_requested, this, [this] { open_debugger(); });
    connect(&window, &MainWindow::open_about_requested, this, &SecondaryWindows::open_about);
    connect(&window, &MainWindow::open_manual_requested, this, &SecondaryWindows::open_manual);
    connect(&window, &MainWindow::open_download_requested, this, &SecondaryWindows::open_download);
    connect(&window, &MainWindow::open_klang_depot_requested, this,
            &SecondaryWindows::open_klang_depot);
    connect(&window, &MainWindow::closing, this, &SecondaryWindows::close_all);
    // The step chart's live line follows every poll and goes when the window closes.
    connect(this, &SecondaryWindows::diagnose_live_changed, this, [this](const DiagnoseLive& live) {
        // Without a chart there is nothing to mark. An inactive diagnosis hands the chart no
        // position at all, rather than a stale table position.
        if (StepChart* chart = step_chart(window_))
            chart->set_live_position(live.diagnose_aktiv ? live.table_position
                                                         : std::optional<int>());
    });
}

SecondaryWindows* SecondaryWindows::of(MainWindow& window) {
    return window.findChild<SecondaryWindows*>(QStringLiteral("secondary_windows"),
                                               Qt::FindDirectChildrenOnly);
}

// The first character of the locale's decimal point, or '.' if the locale gives none; a German
// locale gives ','.
QChar SecondaryWindows::decimal() const {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

FrmDiagnose* SecondaryWindows::open_diagnostics() {
    // A diagnostics window that is already open is returned as it is, without being shown again or
    // raised.
    if (diagnose_)
        return diagnose_;
    DiagnoseContext ctx{session_.link(), session_.project(),
                        live_,           session_.settings().web_host,
                        &reports_,       [this] { emit diagnose_live_changed(live_); },
                        decimal()};
    diagnose_ = open_diagnose(ctx, &window_, [this] { window_.mnu_schnittstelle_suchen_Click(); });
    return diagnose_;
}

FrmUsbtest* SecondaryWindows::open_debugger() {
    if (!debugger_) {
        // Made once and deleted on close, after which the QPointer reads null. The show, raise and
        // activate below bring either a new or an existing window to the front.
        debugger_ = new FrmUsbtest(session_.link(), decimal(), &window_);
        debugger_->setAttribute(Qt::WA_DeleteOnClose);
    }
    debugger_->show();
    debugger_->raise();
    debugger_->activateWindow();
    return debugger_;
}

void SecondaryWindows::open_about() {
    FrmInfo info(version_string(), session_.link().norvatec(), &window_);
    info.exec();
}

void SecondaryWindows::open_manual() {
    const QString& program_folder = window_.program_folder();
    const QString doc_folder =
        QDir::cleanPath(program_folder + QStringLiteral("/" TONLOTSE_DOCDIR_FROM_BINDIR));
    const QString file = web_pages::find_manual(
        program_folder, doc_folder, session_.link().norvatec(), session_.texte().sprache());
    // A missing file is a failure even where the system would open something else instead.
    if (QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    session_.frontend().message(web_pages::manual_error_title(session_.texte()),
                                web_pages::manual_error(session_.texte(), file), MsgIcon::Critical,
                                MsgButtons::Ok);
}

void SecondaryWindows::open_download(int page) {
    // Only 0 to 2, the DownloadPage values, become a page; any other number does nothing.
    if (page < web_pages::Firmware || page > web_pages::Tonlotse)
        return;
    const auto which = web_pages::DownloadPage(page);
    // A fresh session id is made on every call.
    const QString id = web_pages::session_id(which, session_.link().module_port());
    QDesktopServices::openUrl(web_pages::download_address(session_.settings().web_host,
                                                          session_.link().norvatec(), which, id));
}

void SecondaryWindows::open_klang_depot() {
    QDesktopServices::openUrl(web_pages::klang_depot_address(session_.settings().web_host));
}

void SecondaryWindows::close_all() {
    if (diagnose_)
        diagnose_->close();
    if (debugger_)
        debugger_->close();
}
