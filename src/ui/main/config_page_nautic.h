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
    QGroupBox* type_frame_;
    QGroupBox* manual_frame_;
    std::array<QWidget*, entries> rows_{};
    std::array<QLabel*, entries> labels_{};
    std::array<QComboBox*, entries> lists_{};
    std::array<QCheckBox*, entries> memory_{};
    OptionGroup type_;
    QCheckBox* error_correction_;
    std::array<QLabel*, 8> manual_labels_{};
};
