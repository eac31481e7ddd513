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
    std::array<QLabel*, 7> rows_{};
    std::array<OptionGroup, 7> functions_{};
    std::array<QLabel*, 7> parameter_{};
    QCheckBox* hazard_lights_;
    QCheckBox* infrared_;
    QCheckBox* brake_light_standing_;
    QCheckBox* indicators_auto_off_;
    QLabel* indicators_rest_;
    QCheckBox* afterglow_;
    QLabel* afterglow_rest_;
    QLabel* flicker_label_;
    QComboBox* flicker_;
};
