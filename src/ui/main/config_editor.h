#pragma once

#include "ui/main/config_context.h"

#include <QObject>
#include <vector>

class ConfigPage;
class ConfigPageAusgaenge;
class ConfigPageFahrsound;
class MainWindow;
class Session;
class StepChart;

// The six configuration pages and the step chart in the window's `ts_konfig`, bound to the
// session's project; a child of the window, made by the window's owner.
class ConfigEditor : public QObject {
public:
    ConfigEditor(Session& session, MainWindow& window);

    StepChart* chart() const;

private:
    void page_shown();

    ConfigContext ctx_;
    std::vector<ConfigPage*> pages_;
    ConfigPageAusgaenge* ausgaenge_ = nullptr;
    ConfigPageFahrsound* fahrsound_ = nullptr;
};

// `pic_fg` of the window's editor (nullptr without one): the diagnostics window passes the
// module's table position to it while it is open.
StepChart* step_chart(MainWindow& window);
