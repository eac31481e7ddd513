#pragma once

#include "ui/main/config_page.h"
#include "ui/main/config_widgets.h"

#include <array>

class ConfigOutputsHeadings;
class QCheckBox;
class QComboBox;
class QLabel;

// Tab 3 "Ausgänge": the function of each of the seven outputs with its parameter, and the
// light options below the table.
class ConfigPageAusgaenge : public ConfigPage {
    Q_OBJECT
public:
    ConfigPageAusgaenge(ConfigContext& ctx, QWidget* parent);
    void refresh() override;
    void retranslate() override;

    // Redraws the column headings and the channel-3 mode indicator.
    void redraw_headings();

private:
    QGroupBox* frame_;
    ConfigOutputsHeadings* headings_;
    std::array<QLabel*, 7> zeilen_{};
    std::array<OptionGroup, 7> funktion_{};
    std::array<QLabel*, 7> parameter_{};
    QCheckBox* warnblinker_;
    QCheckBox* infrarot_;
    QCheckBox* bremslicht_stand_;
    QCheckBox* blinker_auto_off_;
    QLabel* blinker_rest_;
    QCheckBox* nachleuchten_;
    QLabel* nachleuchten_rest_;
    QLabel* flackern_label_;
    QComboBox* flackern_;
};
