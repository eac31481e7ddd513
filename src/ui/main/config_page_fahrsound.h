#pragma once

#include "ui/main/config_page.h"
#include "ui/main/config_widgets.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class PreviewPanel;
class StepChart;

// Tab 6 "Fahrsound": the engine-sound options and the frame of gears, zero point and the
// step chart.
class ConfigPageFahrsound : public ConfigPage {
    Q_OBJECT
public:
    ConfigPageFahrsound(ConfigContext& ctx, QWidget* parent);
    void refresh() override;
    void retranslate() override;

    StepChart* chart() const { return chart_; }
    PreviewPanel* preview() const { return preview_; }

private:
    // The pieces of the constructor, called in this order (it is the order of creation).
    QVBoxLayout* build_fahrsound_frame(); // returns the frame's column
    QVBoxLayout* build_gears_frame();     // returns the column the chart goes into
    // The zero point's field and the draw button, kept but never shown; returns the button.
    QPushButton* build_hidden_zero_point();
    // The chart under the gears, its value line and the preview at the foot of `column`.
    void build_chart(QVBoxLayout* chart_column, QVBoxLayout* column);
    void build_hidden_steps();
    void connect_edits();

    QGroupBox* fahrsound_frame_;
    QGroupBox* fahrstufen_frame_;
    OptionGroup prop2_;
    QCheckBox* direction_;
    QCheckBox* average_;
    QCheckBox* fast_;
    QCheckBox* automatic_;
    std::array<QLabel*, 4> fahrsound_labels_{};
    QLabel* switch_off_;
    QLabel* at_standstill_;
    QLabel* gears_forward_;
    QLabel* gears_reverse_;
    QComboBox* fg_vw_;
    QComboBox* fg_rw_;
    QLabel* dead_band_;
    QLabel* hysteresis_;
    QLabel* zero_point_;
    StepChart* chart_;
    QLabel* lab_fg_;
    PreviewPanel* preview_;
};
