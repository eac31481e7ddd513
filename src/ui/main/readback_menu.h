#pragma once

#include <QObject>

class MainWindow;
class Session;
class QAction;
class QMenu;

// The Schnittstelle menu's items for reading the module back: the opt-in check of every
// upload, taking over the module's configuration and backing up the whole module.
class ReadbackMenu : public QObject {
    Q_OBJECT
public:
    ReadbackMenu(Session& session, MainWindow& window, QMenu* menu);

    void mnu_schnittstelle_pruefen_Toggled(bool on);
    void mnu_konfiguration_lesen_Click();
    void mnu_soundmodul_sichern_Click();

    QAction* pruefen = nullptr;
    QAction* konfiguration_lesen = nullptr;
    QAction* soundmodul_sichern = nullptr;

private:
    void retranslate();

    Session& session_;
    MainWindow& window_;
};
