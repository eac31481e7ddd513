#pragma once

#include <QObject>
#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class TextTable;

// The menu bar of the main window; every menu and item carries its control name.
struct MainMenus {
    MainMenus(QMenuBar* bar, QObject* owner);

    void retranslate(const TextTable& texte);
    void check_language(int sprache);
    // Greys the four menus while the window is busy.
    void set_enabled(bool enabled);

    QMenu* mnu_datei = nullptr;
    QMenu* recent_projects = nullptr; // recent projects, filled by the window
    QMenu* edit = nullptr;
    QMenu* mnu_schnittstelle = nullptr;
    QMenu* sprache = nullptr;
    QMenu* mnu_hilfe = nullptr;

    QAction* mnu_datei_neu = nullptr;
    QAction* mnu_datei_oeffnen = nullptr;
    QAction* mnu_datei_speichern = nullptr;
    QAction* mnu_datei_speichernunter = nullptr;
    QAction* mnu_datei_tonlotse_laden = nullptr;
    QAction* mnu_datei_firmware_laden = nullptr;
    QAction* mnu_datei_firmwareupdate = nullptr;
    QAction* mnu_datei_sounds_laden = nullptr;
    QAction* mnu_datei_klang_depot = nullptr;
    QAction* mnu_datei_beenden = nullptr;
    QAction* edit_undo = nullptr;
    QAction* edit_redo = nullptr;
    QAction* edit_loudness = nullptr;
    QAction* mnu_schnittstelle_suchen = nullptr;
    std::array<QAction*, 3> mnu_sprache_nr{};
    QAction* mnu_hilfe_bedienungsanleitung = nullptr;
    QAction* mnu_hilfe_diagnose = nullptr;
    QAction* mnu_hilfe_info = nullptr;

private:
    QActionGroup* languages_ = nullptr;
};
