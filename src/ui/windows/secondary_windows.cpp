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

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// Where the installed manuals are, seen from the program's folder (set by the install rules).
#ifndef TONLOTSE_DOCDIR_FROM_BINDIR
#define TONLOTSE_DOCDIR_FROM_BINDIR "../share/doc/tonlotse"
#endif

void install_secondary_windows(MainWindow& window) {
    auto* windows = new SecondaryWindows(window);
    WindowHooks& hooks = window.hooks();
    hooks.open_diagnostics = [windows] { windows->open_diagnostics(); };
    hooks.open_debugger = [windows] { windows->open_debugger(); };
    hooks.open_about = [windows] { windows->open_about(); };
    hooks.open_manual = [windows, &window] { windows->open_manual(window.program_folder()); };
    hooks.open_download = [windows](int page) { windows->open_download(page); };
    hooks.open_klang_depot = [windows] { windows->open_klang_depot(); };
    hooks.close_secondary_windows = [windows] { windows->close_all(); };
}

SecondaryWindows::SecondaryWindows(MainWindow& window)
    : QObject(&window), window_(window), reports_(this) {
    setObjectName(QStringLiteral("secondary_windows"));
    // The step chart's live line follows every poll and goes when the window closes.
    connect(this, &SecondaryWindows::diagnose_live_changed, this, [this](const DiagnoseLive& live) {
        if (StepChart* chart = step_chart(window_))
            chart->set_live_position(live.diagnose_aktiv ? live.table_position
                                                         : std::optional<int>());
    });
}

SecondaryWindows* SecondaryWindows::of(MainWindow& window) {
    return window.findChild<SecondaryWindows*>(QStringLiteral("secondary_windows"),
                                               Qt::FindDirectChildrenOnly);
}

QChar SecondaryWindows::decimal() const {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

FrmDiagnose* SecondaryWindows::open_diagnostics() {
    if (diagnose_)
        return diagnose_;
    DiagnoseContext ctx{window_.link(), window_.project(),
                        live_,          window_.settings().web_host,
                        &reports_,      [this] { emit diagnose_live_changed(live_); },
                        decimal()};
    diagnose_ = open_diagnose(ctx, &window_, [this] { window_.mnu_schnittstelle_suchen_Click(); });
    return diagnose_;
}

FrmUsbtest* SecondaryWindows::open_debugger() {
    if (!debugger_) {
        debugger_ = new FrmUsbtest(window_.link(), decimal(), &window_);
        debugger_->setAttribute(Qt::WA_DeleteOnClose);
    }
    debugger_->show();
    debugger_->raise();
    debugger_->activateWindow();
    return debugger_;
}

void SecondaryWindows::open_about() {
    FrmInfo info(version_string(), window_.link().norvatec(), &window_);
    info.exec();
}

void SecondaryWindows::open_manual(const QString& program_folder) {
    const QString doc_folder =
        QDir::cleanPath(program_folder + QStringLiteral("/" TONLOTSE_DOCDIR_FROM_BINDIR));
    const QString file = web_pages::find_manual(
        program_folder, doc_folder, window_.link().norvatec(), window_.texte().sprache());
    // A missing file is a failure even where the system would open something else instead.
    if (QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    window_.frontend().message(web_pages::manual_error_title(window_.texte()),
                               web_pages::manual_error(window_.texte(), file), MsgIcon::Critical,
                               MsgButtons::Ok);
}

void SecondaryWindows::open_download(int page) {
    if (page < web_pages::Firmware || page > web_pages::Tonlotse)
        return;
    const auto which = web_pages::DownloadPage(page);
    const QString id = web_pages::session_id(which, window_.link().module_port());
    QDesktopServices::openUrl(web_pages::download_address(window_.settings().web_host,
                                                          window_.link().norvatec(), which, id));
}

void SecondaryWindows::open_klang_depot() {
    QDesktopServices::openUrl(web_pages::klang_depot_address(window_.settings().web_host));
}

void SecondaryWindows::close_all() {
    if (diagnose_)
        diagnose_->close();
    if (debugger_)
        debugger_->close();
}
