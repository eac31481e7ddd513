#include "ui/main/main_menus.h"

#include "text/text_table.h"
#include "text/texts_sound_quality.h"
#include "text/texts_window.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* menu(QMenuBar* bar, const char* name) {
    QMenu* m = bar->addMenu(QString());
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QAction* item(QMenu* m, const char* name) {
    QAction* a = m->addAction(QString());
    a->setObjectName(name);
    return a;
}

} // namespace

MainMenus::MainMenus(QMenuBar* bar, QObject* owner) {
    datei = menu(bar, "mnu_datei");
    datei_neu = item(datei, "mnu_datei_neu");
    datei_oeffnen = item(datei, "mnu_datei_oeffnen");
    datei_speichern = item(datei, "mnu_datei_speichern");
    datei_speichernunter = item(datei, "mnu_datei_speichernunter");
    datei_zuletzt = datei->addMenu(QString());
    datei_zuletzt->setObjectName("mnu_datei_zuletzt");
    datei_zuletzt->menuAction()->setObjectName("mnu_datei_zuletzt");
    datei->addSeparator();
    datei_tonlotse_laden = item(datei, "mnu_datei_tonlotse_laden");
    datei->addSeparator();
    datei_firmware_laden = item(datei, "mnu_datei_firmware_laden");
    datei_firmwareupdate = item(datei, "mnu_datei_firmwareupdate");
    datei->addSeparator();
    datei_sounds_laden = item(datei, "mnu_datei_sounds_laden");
    datei_klang_depot = item(datei, "mnu_datei_klang_depot");
    datei->addSeparator();
    datei_beenden = item(datei, "mnu_datei_beenden");

    bearbeiten = menu(bar, "mnu_bearbeiten");
    bearbeiten_rueckgaengig = item(bearbeiten, "mnu_bearbeiten_rueckgaengig");
    bearbeiten_wiederholen = item(bearbeiten, "mnu_bearbeiten_wiederholen");
    bearbeiten->addSeparator();
    bearbeiten_lautheit = item(bearbeiten, "mnu_bearbeiten_lautheit");

    // The shortcuts every desktop program has, beside the menus' own accelerators.
    datei_neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    datei_oeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    datei_speichern->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    datei_speichernunter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    datei_beenden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    bearbeiten_rueckgaengig->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    bearbeiten_wiederholen->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    schnittstelle = menu(bar, "mnu_schnittstelle");
    schnittstelle_suchen = item(schnittstelle, "mnu_schnittstelle_suchen");

    sprache = menu(bar, "mnu_sprache");
    languages_ = new QActionGroup(owner);
    languages_->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        QAction* a = item(sprache, "");
        a->setObjectName(QStringLiteral("mnu_sprache_nr(%1)").arg(i));
        a->setCheckable(true);
        languages_->addAction(a);
        sprache_nr[i] = a;
    }

    hilfe = menu(bar, "mnu_hilfe");
    hilfe_bedienungsanleitung = item(hilfe, "mnu_hilfe_bedienungsanleitung");
    hilfe->addSeparator();
    hilfe_diagnose = item(hilfe, "mnu_hilfe_diagnose");
    hilfe->addSeparator();
    hilfe_info = item(hilfe, "mnu_hilfe_info");
}

void MainMenus::retranslate(const TextTable& t) {
    datei->setTitle(t[0]);
    schnittstelle->setTitle(t[1]);
    sprache->setTitle(t[2]);
    hilfe->setTitle(t[3]);
    datei_neu->setText(t[4]);
    datei_oeffnen->setText(t[5]);
    datei_speichern->setText(t[6]);
    datei_speichernunter->setText(t[7]);
    datei_zuletzt->setTitle(t(txt_zuletzt_geoeffnet));
    bearbeiten->setTitle(t(txt_menu_bearbeiten));
    bearbeiten_rueckgaengig->setText(t(txt_rueckgaengig));
    bearbeiten_wiederholen->setText(t(txt_wiederholen));
    bearbeiten_lautheit->setText(t(loudness_match));
    datei_firmware_laden->setText(t[8]);
    datei_firmwareupdate->setText(t[9]);
    datei_sounds_laden->setText(t[10]);
    datei_klang_depot->setText(t[333]);
    datei_tonlotse_laden->setText(t[11]);
    datei_beenden->setText(t[12]);
    schnittstelle_suchen->setText(t[13]);
    sprache_nr[0]->setText(t[14]);
    sprache_nr[1]->setText(t[15]);
    sprache_nr[2]->setText(t[334]);
    hilfe_bedienungsanleitung->setText(t[16]);
    hilfe_diagnose->setText(t[17]);
    hilfe_info->setText(t[18]);
}

void MainMenus::check_language(int s) {
    for (int i = 0; i < 3; ++i)
        sprache_nr[i]->setChecked(i == s);
}

void MainMenus::set_enabled(bool enabled) {
    for (QMenu* m : {datei, bearbeiten, schnittstelle, sprache, hilfe})
        m->menuAction()->setEnabled(enabled);
}
