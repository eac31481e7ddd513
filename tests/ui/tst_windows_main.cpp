// The secondary windows reached from the real main window: the hidden word, F12 and the
// step chart's live line, and the windows closing with the program.

#include "support/fake_frontend.h"
#include "support/user_folders.h"

#include "core/new_project.h"
#include "link/module_link.h"
#include "sim/lib/kora8_sim.h"
#include "ui/main/config_editor.h"
#include "ui/main/dialog_provider.h"
#include "ui/main/main_window.h"
#include "ui/main/sound_page.h"
#include "ui/main/sound_row.h"
#include "ui/main/step_chart.h"
#include "ui/main/window_session.h"
#include "ui/windows/frm_diagnose.h"
#include "ui/windows/frm_info.h"
#include "ui/windows/frm_usbtest.h"
#include "ui/windows/secondary_windows.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replaces the real dialogs so no window blocks the test: each message's text is recorded and
// answered with Ok, and both file choosers return an empty path as if cancelled.
struct QuietDialogs : DialogProvider {
    QStringList messages;
    MsgAnswer message(const QString&, const QString& text, MsgIcon, MsgButtons) override {
        messages.append(text);
        return MsgAnswer::Ok;
    }
    QString choose_open_file(const FileDialogRequest&) override { return {}; }
    QString choose_save_file(const FileDialogRequest&) override { return {}; }
};

// Stands in for the system's default handler.
class UrlSink : public QObject {
    Q_OBJECT
public:
    // Every URL handed to `QDesktopServices::openUrl` for the four schemes, in the order opened.
    QList<QUrl> opened;
    UrlSink() {
        // `setUrlHandler` calls the method by its name, so `open` has to be `Q_INVOKABLE`.
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlSink() override {
        // Unregistering stops `QDesktopServices` from calling into this object after it is
        // destroyed.
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url); }
};

// Builds the full main window against a simulated module. Members are destroyed in reverse order,
// so the window goes before the session, simulator and dialogs it uses, and the temporary folder
// goes last.
struct Rig {
    QTemporaryDir dir;
    QuietDialogs dialogs;
    Kora8Sim sim;
    WindowSession session;
    std::unique_ptr<MainWindow> window;

    Rig() {
        // The simulator must be running before its device path is offered as the only port.
        sim.start();
        // User folders are redirected before the window reads its settings.
        use_own_user_folders(dir);
        MainWindowOptions options;
        // The manual is looked for beside the program, which makes this temporary folder the place
        // tests put manuals in.
        options.program_folder = dir.path();
        options.dialogs = &dialogs;
        options.candidate_ports = {sim.device_path()};
        options.use_system_ports = false;
        window = std::make_unique<MainWindow>(session, options);
        new ConfigEditor(session, *window);
        new SecondaryWindows(session, *window);
        new_project(session.project());
        emit window->project_replaced();
        session.link().port().set_settings(QString::fromLatin1(ModuleLink::line_settings));
        // Marks a module as already found, so actions that need a module do not start a search.
        session.link().module_found(1, 130);
        window->show();
    }
    SecondaryWindows* windows() { return SecondaryWindows::of(*window); }
};

} // namespace

class TestWindowsMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kiwi_opens_the_debugger();
    void f12_opens_the_test_program_and_the_chart_follows();
    void no_module_no_window();
    void web_pages_open_with_the_default_handler();
    void manual_missing_gives_the_message();
    void manual_menu_opens_the_manual_of_the_language_data();
    void manual_menu_opens_the_manual_of_the_language();
    void about_box_links();
};

void TestWindowsMain::kiwi_opens_the_debugger() {
    Rig rig;
    QVERIFY(rig.windows());
    QLineEdit* field = rig.window->sound_page()->row(0)->filename;
    // The hidden word only acts once complete: three letters open nothing.
    field->setText(QStringLiteral("kiw"));
    QVERIFY(!rig.windows()->debugger());
    field->setText(QStringLiteral("kiwi"));
    QPointer<FrmUsbtest> debugger = rig.windows()->debugger();
    QVERIFY(debugger);
    QVERIFY(debugger->isVisible());
    QVERIFY(!debugger->isModal());
    // The field is cleared once the word has been recognised.
    QCOMPARE(field->text(), QString());
    emit rig.window->closing();
    // `QPointer` turns null once the window is deleted; `QTRY_VERIFY` waits because the deletion
    // may be deferred.
    QTRY_VERIFY(!debugger);
}

void TestWindowsMain::f12_opens_the_test_program_and_the_chart_follows() {
    Rig rig;
    // The simulator reports 42 here, and the live table position below must show that value.
    rig.sim.diagnostics().set_value(45, 42);
    rig.window->hidden_key(Qt::Key_F12);
    QPointer<FrmDiagnose> diagnose = rig.windows()->diagnose();
    QVERIFY(diagnose);
    QVERIFY(diagnose->isModal());
    QVERIFY(rig.session.link().pruefmodus());
    QVERIFY(diagnose->findChild<QCheckBox*>("chk_test")->isChecked());
    StepChart* chart = step_chart(*rig.window);
    QVERIFY(chart);
    QTRY_VERIFY(chart->diagnose_aktiv());
    QVERIFY(rig.windows()->live().diagnose_aktiv);
    QCOMPARE(rig.windows()->live().table_position, std::optional<int>(42));
    diagnose->close();
    QTRY_VERIFY(!diagnose);
    QVERIFY(!chart->diagnose_aktiv());
    QVERIFY(!rig.windows()->live().diagnose_aktiv);
    // Closing the test program also closes the port it opened.
    QVERIFY(!rig.session.link().port_open());
    QVERIFY(rig.dialogs.messages.isEmpty());
}

void TestWindowsMain::no_module_no_window() {
    // The search finds nothing on a port that does not answer: no window opens.
    Rig rig;
    // The ident step gets no answer, so the search that the request starts finds no module.
    rig.sim.add_fault(*kora8::FaultSpec::parse("ident:1:silent"));
    rig.session.link().forget_module();
    emit rig.window->open_diagnostics_requested();
    QVERIFY(!rig.windows()->diagnose());
    QCOMPARE(rig.session.link().module_port(), quint8(0));
}

void TestWindowsMain::web_pages_open_with_the_default_handler() {
    Rig rig;
    UrlSink sink;
    rig.session.settings().web_host = QStringLiteral("downloads.example");
    // The module now sits on port 4, so the session id must carry a 4 just before its last five
    // digits.
    rig.session.link().module_found(4, 130);
    emit rig.window->open_download_requested(1);
    emit rig.window->open_klang_depot_requested();
    QCOMPARE(sink.opened.size(), 2);
    const QString sounds = sink.opened[0].toString();
    QVERIFY2(QRegularExpression("^https://downloads\\.example/modellbau/service/kora-8/"
                                "sounds\\.php\\?session_id=\\d{5}\\d+4\\d{5}$")
                 .match(sounds)
                 .hasMatch(),
             qPrintable(sounds));
    QCOMPARE(sink.opened[1].toString(),
             QStringLiteral("https://downloads.example/modellbau/klang-depot/index.php"));
    QVERIFY(rig.dialogs.messages.isEmpty());
}

void TestWindowsMain::manual_missing_gives_the_message() {
    Rig rig;
    UrlSink sink;
    // English is chosen, so the `_GB` manual is looked for; none exists in the program folder.
    rig.window->apply_language(1);
    emit rig.window->open_manual_requested();
    QVERIFY(sink.opened.isEmpty());
    QCOMPARE(rig.dialogs.messages.size(), 1);
    QVERIFY(rig.dialogs.messages[0].startsWith("The manual could not be opened!\r\r"));
    QVERIFY(
        rig.dialogs.messages[0].endsWith(rig.dir.path() + "/Soundmodul_KORA-8_GB.pdf' exists."));
}

// Chooses a menu item with the mouse: its title in the menu bar, then the item.
static void choose_menu_item(MainWindow& window, const QString& name) {
    auto* item = window.findChild<QAction*>(name);
    QVERIFY2(item, qPrintable(name));
    QMenu* menu = nullptr;
    // An action can belong to several objects; the last menu among them is used.
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            menu = m;
    // A failed `QVERIFY` returns only from this helper, but QTest still records the failure for
    // the test.
    QVERIFY(menu);
    QMenuBar* bar = window.menuBar();
    // Clicking the title opens the menu; the item is clicked only once the menu shows, and the
    // wait afterwards makes sure the menu has closed.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

void TestWindowsMain::manual_menu_opens_the_manual_of_the_language_data() {
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("file");
    QTest::newRow("de") << 0 << "Soundmodul_KORA-8.pdf";
    QTest::newRow("en") << 1 << "Soundmodul_KORA-8_GB.pdf";
    QTest::newRow("fr") << 2 << "Soundmodul_KORA-8_FR.pdf";
}

void TestWindowsMain::manual_menu_opens_the_manual_of_the_language() {
    QFETCH(int, sprache);
    QFETCH(QString, file);
    Rig rig;
    UrlSink sink;
    // All three manuals exist, so the one opened is decided only by the language chosen through
    // the menu.
    for (const char* name :
         {"Soundmodul_KORA-8.pdf", "Soundmodul_KORA-8_GB.pdf", "Soundmodul_KORA-8_FR.pdf"}) {
        QFile pdf(rig.dir.filePath(QLatin1String(name)));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
    }
    choose_menu_item(*rig.window, QStringLiteral("mnu_sprache_nr(%1)").arg(sprache));
    QCOMPARE(rig.window->texte().sprache(), sprache);
    choose_menu_item(*rig.window, QStringLiteral("mnu_hilfe_bedienungsanleitung"));
    // Exactly one URL is opened, and it is the local file of the chosen language.
    QCOMPARE(sink.opened, QList<QUrl>{QUrl::fromLocalFile(rig.dir.filePath(file))});
    QVERIFY(rig.dialogs.messages.isEmpty());
}

void TestWindowsMain::about_box_links() {
    UrlSink sink;
    FrmInfo info(QStringLiteral("KORA-8 Tonlotse V1.30"), false);
    const FirmDetails firm = firm_details(false);
    // The click handlers are called directly, so no window has to be shown.
    info.lab_www_Click();
    info.lab_email_Click();
    QCOMPARE(sink.opened.size(), 2);
    // The web address is compared by host only; the mail link must be the full `mailto:` address.
    QCOMPARE(sink.opened[0].host(), firm.www);
    QCOMPARE(sink.opened[1].toString(), QStringLiteral("mailto:") + firm.email);
}

QTEST_MAIN(TestWindowsMain)
#include "tst_windows_main.moc"
