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

    void check_port_toggled(bool on);
    void read_config_clicked();
    void back_up_module_clicked();

    QAction* check_port = nullptr;
    QAction* read_config = nullptr;
    QAction* back_up_module = nullptr;

private:
    void retranslate();

    Session& session_;
    MainWindow& window_;
};
