#pragma once

#include "ui/main/config_page.h"
#include "ui/main/config_widgets.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// Tab 5 "Nautic-Modus": the function of each multi-switch position, the decoder type and
// the manual decoder timing.
class ConfigPageNautic : public ConfigPage {
    Q_OBJECT
public:
    static constexpr int entries = 24;

    ConfigPageNautic(ConfigContext& ctx, QWidget* parent);
    void refresh() override;
    void retranslate() override;

private:
    QGroupBox* nautic_frame_;
    QGroupBox* typ_frame_;
    QGroupBox* manuell_frame_;
    std::array<QWidget*, entries> zeilen_{};
    std::array<QLabel*, entries> labels_{};
    std::array<QComboBox*, entries> listen_{};
    std::array<QCheckBox*, entries> memory_{};
    OptionGroup typ_;
    QCheckBox* fehlerkorrektur_;
    std::array<QLabel*, 8> manuell_labels_{};
};
