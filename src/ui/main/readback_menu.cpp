/*
 * Adds three actions to the given menu and wires them to the session. A checkable item stores and
 * applies verification after upload, one reads the module's configuration into the project, and
 * one backs up the whole module into a folder of its own. Both reading actions refuse to start
 * while the session is busy, and each holds a Transfer from the port search to the end of the
 * read. retranslate resets the check mark from the settings each time it runs.
 */
#include "ui/main/readback_menu.h"

#include "core/safe_file.h"
#include "link/config_upload.h"
#include "link/module_link.h"
#include "link/readback.h"
#include "text/texts_readback.h"
#include "ui/main/main_window.h"
#include "workflow/config_takeover.h"
#include "workflow/module_backup.h"
#include "workflow/session.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>

ReadbackMenu::ReadbackMenu(Session& session, MainWindow& window, QMenu* menu)
    : QObject(menu), session_(session), window_(window) {
    menu->addSeparator();
    // Each item starts without text; retranslate fills it.
    auto item = [&](const char* name) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        return a;
    };
    check_port = item("mnu_schnittstelle_pruefen");
    check_port->setCheckable(true);
    read_config = item("mnu_konfiguration_lesen");
    back_up_module = item("mnu_soundmodul_sichern");

    connect(check_port, &QAction::toggled, this, &ReadbackMenu::check_port_toggled);
    connect(read_config, &QAction::triggered, this, &ReadbackMenu::read_config_clicked);
    connect(back_up_module, &QAction::triggered, this, &ReadbackMenu::back_up_module_clicked);
    // Start-up applies the language right after reading the settings: the tick follows them.
    connect(&window, &MainWindow::language_applied, this, &ReadbackMenu::retranslate);
    retranslate();
}

void ReadbackMenu::retranslate() {
    const TextTable& t = session_.texte();
    check_port->setText(t(texts_readback::menu_verify));
    read_config->setText(t(texts_readback::menu_read_config));
    back_up_module->setText(t(texts_readback::menu_backup));
    // When the state changes, setChecked emits toggled, which writes the same value back to the
    // settings and the link.
    check_port->setChecked(session_.settings().verify_after_upload);
}

void ReadbackMenu::check_port_toggled(bool on) {
    session_.settings().verify_after_upload = on;
    session_.link().set_verify_after_upload(on);
}

void ReadbackMenu::read_config_clicked() {
    if (session_.busy().is_busy())
        return;
    // One transfer from the search to the end of the read: the port stays open in between.
    std::optional<DecodedConfig> config;
    {
        // The Transfer is scoped to this block, so it ends before the project is changed and the
        // report is shown.
        const Transfer transfer = session_.link().begin_transfer();
        // If no module port is found, nothing changes.
        if (!ensure_module_port(session_.link()))
            return;
        config = read_module_config(session_.link());
    }
    // A failed read leaves the project and the history as they were.
    if (!config)
        return;
    const QList<SettingChange> changes = take_over_config(session_.project(), *config);
    // The whole configuration read is one step that Ctrl+Z takes back.
    session_.history().commit();
    // project_replaced tells the window's parts the whole project is new (the preview throttle,
    // for one, goes back to CV 254) before ts_1_Click runs and the changes are reported.
    Q_EMIT window_.project_replaced();
    window_.ts_1_Click();
    report_config_taken_over(session_.frontend(), session_.texte(), changes);
}

void ReadbackMenu::back_up_module_clicked() {
    if (session_.busy().is_busy())
        return;
    // Here the Transfer lasts the whole function, through the file dialog and the backup.
    const Transfer transfer = session_.link().begin_transfer();
    if (!ensure_module_port(session_.link()))
        return;
    const TextTable& t = session_.texte();
    FileDialogRequest request;
    request.title = t(texts_readback::backup_title);
    request.initial_folder = session_.settings().pfad_projekt;
    request.default_extension = QStringLiteral("skp");
    request.filter = t(texts_readback::backup_file_filter);
    // The name chosen is the backup's own new folder: "<name>/<name>.skp" and its recordings.
    request.file_name = QDir(request.initial_folder)
                            .filePath(proposed_backup_name(t, QDateTime::currentDateTime()));
    const QString path = session_.frontend().choose_save_file(request);
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    BackupTarget target;
    // A name ending in skp in any case loses that suffix; otherwise the whole file name is the
    // backup name. For example, "Lok.SKP" gives the name "Lok" in the folder "<dir>/Lok", while
    // "Lok.v2" stays "Lok.v2".
    target.name = chosen.suffix().compare(QLatin1String("skp"), Qt::CaseInsensitive) == 0
                      ? chosen.completeBaseName()
                      : chosen.fileName();
    target.folder = chosen.dir().filePath(target.name);
    // A folder that exists and has content is used only after a Yes, and is then marked for
    // replacing.
    if (!is_missing_or_empty_folder(target.folder)) {
        if (session_.frontend().message(
                t(texts_readback::backup_title),
                t(texts_readback::backup_replace_question).arg(QDir(target.folder).absolutePath()),
                MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        target.replace = true;
    }

    // The progress, its time left and the Cancel button are the status area's.
    const BackupResult result = backup_module(session_.link(), target);
    // Only a finished backup gets a message here; any other outcome shows nothing from this
    // function.
    if (result.outcome == BackupOutcome::Done)
        session_.frontend().message(
            t(texts_readback::backup_title),
            t(texts_readback::backup_done).arg(result.project_file).arg(result.recordings),
            MsgIcon::Information);
}
