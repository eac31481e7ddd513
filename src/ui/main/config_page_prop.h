/*
 * Declares the proportional-channels page, a ConfigPage whose widget pointers are set by its
 * constructor and read back by refresh and retranslate.
 */
#pragma once

#include "ui/main/config_page.h"
#include "ui/main/config_widgets.h"

#include <array>

class QCheckBox;
class QLabel;

// Tab 2 "Proportionalkanäle": channel thresholds, inverted channels, neutral position.
class ConfigPageProp : public ConfigPage {
    Q_OBJECT
public:
    ConfigPageProp(ConfigContext& ctx, QWidget* parent);
    void refresh() override;
    void retranslate() override;

private:
    QGroupBox* thresholds_frame_;
    QGroupBox* prop_frame_;
    QGroupBox* neutral_frame_;
    // Captions of the threshold rows; index i belongs to CV 104 + i.
    std::array<QLabel*, 12> thresholds_{};
    QCheckBox* fast_;
    std::array<QCheckBox*, 4> invert_{};
    QCheckBox* fahrsound_prop4_;
    QCheckBox* volume_prop4_;
    OptionGroup neutral_;
};
