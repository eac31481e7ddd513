/*
 * Builds the main window's menu bar: every menu and item starts without a title and gets an object
 * name, and all visible texts come later from retranslate using a TextTable. The constructor's
 * order of calls is the order the menus and items appear in, with separators splitting the groups.
 * The three language items share an exclusive action group that check_language ticks by index, and
 * set_enabled greys the top-level menus as a whole. retranslate, check_language and set_enabled
 * dereference the pointers the constructor fills, so they may only run after it.
 */
#include "ui/main/main_menus.h"

#include "text/text_table.h"
#include "text/texts_sound_quality.h"
#include "text/texts_window.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The name goes on both the popup and its menu-bar entry, so either can be looked up by name; the
// empty title is filled by MainMenus::retranslate.
QMenu* menu(QMenuBar* bar, const char* name) {
    QMenu* m = bar->addMenu(QString());
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

// Added with empty text so the action exists and can be found by name before any language is
// applied.
QAction* item(QMenu* m, const char* name) {
    QAction* a = m->addAction(QString());
    a->setObjectName(name);
    return a;
}

} // namespace

// The menus sit in the bar, and the items in each menu, in exactly the order of the calls below.
MainMenus::MainMenus(QMenuBar* bar, QObject* owner) {
    mnu_datei = menu(bar, "mnu_datei");
    mnu_datei_neu = item(mnu_datei, "mnu_datei_neu");
    mnu_datei_oeffnen = item(mnu_datei, "mnu_datei_oeffnen");
    mnu_datei_speichern = item(mnu_datei, "mnu_datei_speichern");
    mnu_datei_speichernunter = item(mnu_datei, "mnu_datei_speichernunter");
    // Named like a top-level menu but hung inside the file menu; its entries are added and cleared
    // elsewhere.
    recent_projects = mnu_datei->addMenu(QString());
    recent_projects->setObjectName("mnu_datei_zuletzt");
    recent_projects->menuAction()->setObjectName("mnu_datei_zuletzt");
    mnu_datei->addSeparator();
    mnu_datei_tonlotse_laden = item(mnu_datei, "mnu_datei_tonlotse_laden");
    mnu_datei->addSeparator();
    mnu_datei_firmware_laden = item(mnu_datei, "mnu_datei_firmware_laden");
    mnu_datei_firmwareupdate = item(mnu_datei, "mnu_datei_firmwareupdate");
    mnu_datei->addSeparator();
    mnu_datei_sounds_laden = item(mnu_datei, "mnu_datei_sounds_laden");
    mnu_datei_klang_depot = item(mnu_datei, "mnu_datei_klang_depot");
    mnu_datei->addSeparator();
    mnu_datei_beenden = item(mnu_datei, "mnu_datei_beenden");

    edit = menu(bar, "mnu_bearbeiten");
    edit_undo = item(edit, "mnu_bearbeiten_rueckgaengig");
    edit_redo = item(edit, "mnu_bearbeiten_wiederholen");
    edit->addSeparator();
    edit_loudness = item(edit, "mnu_bearbeiten_lautheit");

    // The shortcuts every desktop program has, beside the menus' own accelerators.
    mnu_datei_neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnu_datei_oeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnu_datei_speichern->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnu_datei_speichernunter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnu_datei_beenden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    edit_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Both sequences trigger the same redo action.
    edit_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    mnu_schnittstelle = menu(bar, "mnu_schnittstelle");
    mnu_schnittstelle_suchen = item(mnu_schnittstelle, "mnu_schnittstelle_suchen");

    sprache = menu(bar, "mnu_sprache");
    // Parented to owner, so the group lives as long as that object; exclusivity unticks the other
    // language items when one is ticked.
    languages_ = new QActionGroup(owner);
    languages_->setExclusive(true);
    // Item i stands for language number i: check_language and the window's language handler both
    // use this index.
    for (int i = 0; i < 3; ++i) {
        // The empty name is replaced at once by the indexed one, e.g. "mnu_sprache_nr(2)" for i =
        // 2.
        QAction* a = item(sprache, "");
        a->setObjectName(QStringLiteral("mnu_sprache_nr(%1)").arg(i));
        a->setCheckable(true);
        languages_->addAction(a);
        mnu_sprache_nr[i] = a;
    }

    mnu_hilfe = menu(bar, "mnu_hilfe");
    mnu_hilfe_bedienungsanleitung = item(mnu_hilfe, "mnu_hilfe_bedienungsanleitung");
    mnu_hilfe->addSeparator();
    mnu_hilfe_diagnose = item(mnu_hilfe, "mnu_hilfe_diagnose");
    mnu_hilfe->addSeparator();
    mnu_hilfe_info = item(mnu_hilfe, "mnu_hilfe_info");
}

// Texts come partly by number and partly by named key; each menu and item made in the constructor
// gets its title or text here, so switching languages only needs this call again.
void MainMenus::retranslate(const TextTable& t) {
    mnu_datei->setTitle(t[0]);
    mnu_schnittstelle->setTitle(t[1]);
    sprache->setTitle(t[2]);
    mnu_hilfe->setTitle(t[3]);
    mnu_datei_neu->setText(t[4]);
    mnu_datei_oeffnen->setText(t[5]);
    mnu_datei_speichern->setText(t[6]);
    mnu_datei_speichernunter->setText(t[7]);
    recent_projects->setTitle(t(txt_recently_opened));
    edit->setTitle(t(txt_menu_edit));
    edit_undo->setText(t(txt_undo));
    edit_redo->setText(t(txt_redo));
    edit_loudness->setText(t(loudness_match));
    mnu_datei_firmware_laden->setText(t[8]);
    mnu_datei_firmwareupdate->setText(t[9]);
    mnu_datei_sounds_laden->setText(t[10]);
    mnu_datei_klang_depot->setText(t[333]);
    mnu_datei_tonlotse_laden->setText(t[11]);
    mnu_datei_beenden->setText(t[12]);
    mnu_schnittstelle_suchen->setText(t[13]);
    mnu_sprache_nr[0]->setText(t[14]);
    mnu_sprache_nr[1]->setText(t[15]);
    mnu_sprache_nr[2]->setText(t[334]);
    mnu_hilfe_bedienungsanleitung->setText(t[16]);
    mnu_hilfe_diagnose->setText(t[17]);
    mnu_hilfe_info->setText(t[18]);
}

// Ticks the item whose index equals s and unticks the other two.
void MainMenus::check_language(int s) {
    for (int i = 0; i < 3; ++i)
        mnu_sprache_nr[i]->setChecked(i == s);
}

// Only the menu titles are greyed, so the menus cannot be opened; each item keeps its own enabled
// state for when the menus come back. The recent-projects submenu follows the file menu it sits
// in.
void MainMenus::set_enabled(bool enabled) {
    for (QMenu* m : {mnu_datei, edit, mnu_schnittstelle, sprache, mnu_hilfe})
        m->menuAction()->setEnabled(enabled);
}
