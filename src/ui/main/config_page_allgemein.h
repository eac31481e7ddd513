#pragma once

#include "ui/main/config_page.h"
#include "ui/main/config_widgets.h"

class QCheckBox;
class QComboBox;
class QLabel;

// Tab 1 "Allgemein": operating mode, channel-3 mode, the swap of additional sounds, volume.
class ConfigPageAllgemein : public ConfigPage {
    Q_OBJECT
public:
    ConfigPageAllgemein(ConfigContext& ctx, QWidget* parent);
    void refresh() override;
    void retranslate() override;

private:
    QGroupBox* frame_;
    OptionGroup modus_;
    OptionGroup prop3_;
    QCheckBox* swap_;
    QLabel* volume_;
    QLabel* increase_;
    QComboBox* reduction_;
};
