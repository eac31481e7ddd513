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

    QMenu* datei = nullptr;
    QMenu* datei_zuletzt = nullptr; // recent projects, filled by the window
    QMenu* bearbeiten = nullptr;
    QMenu* schnittstelle = nullptr;
    QMenu* sprache = nullptr;
    QMenu* hilfe = nullptr;

    QAction* datei_neu = nullptr;
    QAction* datei_oeffnen = nullptr;
    QAction* datei_speichern = nullptr;
    QAction* datei_speichernunter = nullptr;
    QAction* datei_tonlotse_laden = nullptr;
    QAction* datei_firmware_laden = nullptr;
    QAction* datei_firmwareupdate = nullptr;
    QAction* datei_sounds_laden = nullptr;
    QAction* datei_klang_depot = nullptr;
    QAction* datei_beenden = nullptr;
    QAction* bearbeiten_rueckgaengig = nullptr;
    QAction* bearbeiten_wiederholen = nullptr;
    QAction* bearbeiten_lautheit = nullptr;
    QAction* schnittstelle_suchen = nullptr;
    std::array<QAction*, 3> sprache_nr{};
    QAction* hilfe_bedienungsanleitung = nullptr;
    QAction* hilfe_diagnose = nullptr;
    QAction* hilfe_info = nullptr;

private:
    QActionGroup* languages_ = nullptr;
};
