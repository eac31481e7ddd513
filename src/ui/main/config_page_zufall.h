#pragma once

#include "ui/main/config_page.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;

// Tab 4 "Zufallsounds": the pauses and play conditions of the eight random sounds.
class ConfigPageZufall : public ConfigPage {
    Q_OBJECT
public:
    ConfigPageZufall(ConfigContext& ctx, QWidget* parent);
    void refresh() override;
    void retranslate() override;

private:
    QGroupBox* frame_;
    std::array<QLabel*, 8> rows_{};
    // Conditions by Project::ZufallCondition, sound k at [k - 1].
    std::array<std::array<QCheckBox*, 4>, 8> conditions_{};
    QLabel* times_;
    QLabel* fahrsound_;
    QLabel* min_;
    QLabel* max_;
    QLabel* standing_;
    QLabel* driving_;
    QLabel* off_;
    QLabel* on_;
};
