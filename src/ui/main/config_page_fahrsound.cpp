/*
 * Builds the engine-sound tab from two frames: on the left, the sound options and thresholds with
 * a preview panel at their foot; on the right, the gear lists, dead band and hysteresis above a
 * step chart. The constructor's helpers run in a fixed order because later steps use frames,
 * columns and the chart made by earlier ones. Hidden CV fields for the zero point and CV226 to
 * CV253 let the chart write dragged values into fields through write_cv, each drag wrapped in one
 * compound history step. Clicks go through ctx_.edit; refresh reads the Project back and redraws
 * chart and preview.
 */
#include "ui/main/config_page_fahrsound.h"

#include "core/control_states.h"
#include "core/cv_catalogue.h"
#include "core/project.h"
#include "text/text_table.h"
#include "ui/main/config_context.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/main_window.h"
#include "ui/main/preview_panel.h"
#include "ui/main/step_chart.h"
#include "workflow/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ConfigPageFahrsound::ConfigPageFahrsound(ConfigContext& ctx, QWidget* parent)
    : ConfigPage(ctx, parent) {
    // The sound frame comes first because build_chart inserts the preview into its column; the
    // gears frame comes before the hidden zero point because those widgets are children of
    // fahrstufen_frame_.
    QVBoxLayout* column = build_fahrsound_frame();
    QVBoxLayout* chart_column = build_gears_frame();
    QPushButton* draw = build_hidden_zero_point();
    build_chart(chart_column, column);
    // This connection must follow build_chart, since chart_ is only set there; the button stays
    // hidden, so the user never clicks it.
    connect(draw, &QPushButton::clicked, chart_, &StepChart::draw_fg);
    build_hidden_steps();

    auto* page = new QHBoxLayout(this);
    page->addWidget(fahrsound_frame_);
    // Stretch 1 gives the chart frame all spare width while the sound frame keeps its preferred
    // size.
    page->addWidget(fahrstufen_frame_, 1);

    // Wired last, after every widget the lambdas touch exists.
    connect_edits();
}

QVBoxLayout* ConfigPageFahrsound::build_fahrsound_frame() {
    fahrsound_frame_ = make_frame("fra_fahrsound", this);
    auto* column = new QVBoxLayout(fahrsound_frame_);
    column->setSpacing(3);
    prop2_ = make_options(QStringLiteral("opt_prop2"), 2, fahrsound_frame_);
    column->addWidget(prop2_.options[0]);
    column->addWidget(prop2_.options[1]);
    direction_ = make_check(QStringLiteral("chk_cv101(4)"), fahrsound_frame_);
    average_ = make_check(QStringLiteral("chk_cv220(1)"), fahrsound_frame_);
    column->addWidget(direction_);
    column->addWidget(average_);
    auto* thresholds = new QGridLayout;
    // The returned caption labels are kept so retranslate can set texts 159, 160, 162 and 163 on
    // them.
    fahrsound_labels_[0] =
        field_row(thresholds, QStringLiteral("Label1(26)"), 136, fahrsound_frame_);
    fahrsound_labels_[1] =
        field_row(thresholds, QStringLiteral("Label1(27)"), 137, fahrsound_frame_);
    column->addLayout(thresholds);
    fast_ = make_check(QStringLiteral("chk_cv100(7)"), fahrsound_frame_);
    column->addWidget(fast_);
    auto* sensitivity = new QGridLayout;
    fahrsound_labels_[2] =
        field_row(sensitivity, QStringLiteral("Label1(23)"), 132, fahrsound_frame_);
    fahrsound_labels_[3] =
        field_row(sensitivity, QStringLiteral("Label1(10)"), 133, fahrsound_frame_);
    column->addLayout(sensitivity);
    automatic_ = make_check(QStringLiteral("chk_cv220(0)"), fahrsound_frame_);
    column->addWidget(automatic_);
    switch_off_ = make_label(QStringLiteral("Label1(50)"), fahrsound_frame_);
    at_standstill_ = make_label(QStringLiteral("Label1(70)"), fahrsound_frame_);
    auto* off_row = new QHBoxLayout;
    // The 20-pixel indent sets the switch-off row under the automatic checkbox it belongs to.
    off_row->addSpacing(20);
    off_row->addWidget(switch_off_);
    // CV221's field sits between two captions so the sentence reads around the number.
    off_row->addWidget(ctx_.make_field(221, fahrsound_frame_));
    off_row->addWidget(at_standstill_);
    off_row->addStretch(1);
    column->addLayout(off_row);
    column->addStretch(1);
    return column;
}

QVBoxLayout* ConfigPageFahrsound::build_gears_frame() {
    fahrstufen_frame_ = make_frame("fra_fahrstufen_1", this);
    auto* chart_column = new QVBoxLayout(fahrstufen_frame_);
    auto* top = new QGridLayout;
    gears_forward_ = make_label(QStringLiteral("Label1(51)"), fahrstufen_frame_);
    gears_reverse_ = make_label(QStringLiteral("Label1(52)"), fahrstufen_frame_);
    fg_vw_ = new QComboBox(fahrstufen_frame_);
    fg_vw_->setObjectName(QStringLiteral("cmb_fg_vw"));
    fg_rw_ = new QComboBox(fahrstufen_frame_);
    fg_rw_->setObjectName(QStringLiteral("cmb_fg_rw"));
    // Both lists get the same items; refresh selects them from CV224 and CV225.
    fg_vw_->addItems(gear_list());
    fg_rw_->addItems(gear_list());
    top->addWidget(gears_forward_, 0, 0);
    top->addWidget(fg_vw_, 0, 1, Qt::AlignLeft);
    top->addWidget(gears_reverse_, 1, 0);
    top->addWidget(fg_rw_, 1, 1, Qt::AlignLeft);
    dead_band_ = make_label(QStringLiteral("Label1(0)"), fahrstufen_frame_);
    hysteresis_ = make_label(QStringLiteral("Label1(1)"), fahrstufen_frame_);
    top->addWidget(dead_band_, 0, 3, Qt::AlignRight);
    top->addWidget(ctx_.make_field(102, fahrstufen_frame_), 0, 4);
    top->addWidget(hysteresis_, 1, 3, Qt::AlignRight);
    top->addWidget(ctx_.make_field(103, fahrstufen_frame_), 1, 4);
    // The empty column 2 takes the spare width, pushing the dead-band and hysteresis captions and
    // fields to the right.
    top->setColumnStretch(2, 1);
    chart_column->addLayout(top);
    return chart_column;
}

QPushButton* ConfigPageFahrsound::build_hidden_zero_point() {
    // Designed invisible: the zero point is seen and changed only through the chart.
    zero_point_ = make_label(QStringLiteral("Label1(63)"), fahrstufen_frame_);
    zero_point_->hide();
    // CV254's field is made like any other, so the chart's write_cv finds it through ctx_.field;
    // hiding it does not stop setText.
    ctx_.make_field(254, fahrstufen_frame_)->hide();
    // Its caption is fixed and untranslated because the button is never shown.
    auto* draw = new QPushButton(QStringLiteral("Zeichnen"), fahrstufen_frame_);
    draw->setObjectName(QStringLiteral("cmd_draw_fg"));
    draw->hide();
    make_label(QStringLiteral("lab_mouse"), fahrstufen_frame_)->hide();
    return draw;
}

void ConfigPageFahrsound::build_chart(QVBoxLayout* chart_column, QVBoxLayout* column) {
    chart_ = new StepChart(ctx_.project(), ctx_.texte(), fahrstufen_frame_);
    chart_column->addWidget(chart_, 1);
    lab_fg_ = make_label(QStringLiteral("lab_fg"), fahrstufen_frame_);
    // One text line plus 2 pixels keeps the label's height while it is empty, so the chart does
    // not shift when a value text appears.
    lab_fg_->setMinimumHeight(lab_fg_->fontMetrics().height() + 2);
    chart_column->addWidget(lab_fg_);
    preview_ = new PreviewPanel(ctx_, *chart_, fahrsound_frame_);
    // count() - 1 inserts before the stretch that build_fahrsound_frame added last, so the preview
    // sits directly under the options.
    column->insertWidget(column->count() - 1, preview_);
    connect(chart_, &StepChart::value_text_changed, lab_fg_, &QLabel::setText);
    // A dragged value goes into its field, which marks the change like typing would.
    connect(chart_, &StepChart::drag_started, this,
            [this] { ctx_.session().history().begin_compound(); });
    connect(chart_, &StepChart::drag_finished, this,
            [this] { ctx_.session().history().end_compound(); });
    chart_->write_cv = [this](int cv, int value) {
        // A CV with no field is dropped silently instead of dereferencing null.
        if (CvField* f = ctx_.field(cv))
            f->setText(QString::number(value));
    };
}

void ConfigPageFahrsound::build_hidden_steps() {
    // Never shown: it holds the speed-step fields that the chart edits.
    auto* fahrstufen_2 = make_frame("fra_fahrstufen_2", this);
    fahrstufen_2->setTitle(QStringLiteral("Fahrsounds"));
    auto* hidden = new QGridLayout(fahrstufen_2);
    for (int cv = 226; cv <= 253; ++cv)
        hidden->addWidget(ctx_.make_field(cv, fahrstufen_2), (cv - 226) / 4, (cv - 226) % 4);
    fahrstufen_2->hide();
}

void ConfigPageFahrsound::connect_edits() {
    connect(prop2_.group, &QButtonGroup::idClicked, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_prop2(index); }); });
    connect(direction_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv101(4, on); }); });
    connect(fast_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv100(7, on); }); });
    // automatic_ writes CV220 bit 0 and average_ bit 1, the same bits refresh reads.
    for (const auto& entry : {std::pair{automatic_, 0}, std::pair{average_, 1}})
        connect(entry.first, &QCheckBox::clicked, this, [this, bit = entry.second](bool on) {
            ctx_.edit([=](Project& p) { p.set_chk_cv220(bit, on); });
        });
    // The forward list writes through set_fg_vw and refresh shows it from CV224; the reverse list
    // pairs with CV225.
    connect(fg_vw_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_fg_vw(index); }); });
    connect(fg_rw_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_fg_rw(index); }); });
}

void ConfigPageFahrsound::refresh() {
    const Project& p = ctx_.project();
    prop2_.show(p.prop2());
    show_checked(direction_, p.cv_bit(101, 4));
    show_checked(average_, p.cv_bit(220, 1));
    // Both two-motor options are enabled or disabled by the same test on the Project.
    direction_->setEnabled(two_motor_options_enabled(p));
    average_->setEnabled(two_motor_options_enabled(p));
    show_checked(fast_, p.cv_bit(100, 7));
    show_checked(automatic_, p.cv_bit(220, 0));
    show_index(fg_vw_, p.cv(224));
    show_index(fg_rw_, p.cv(225));
    refresh_fields();
    // Chart and preview are redrawn last, after every other widget shows the Project.
    chart_->draw_fg();
    preview_->project_changed();
}

void ConfigPageFahrsound::retranslate() {
    const TextTable& t = ctx_.texte();
    fahrsound_frame_->setTitle(t[41]);
    fahrstufen_frame_->setTitle(t[42]);
    prop2_.options[0]->setText(prop2_caption(t, 0));
    prop2_.options[1]->setText(prop2_caption(t, 1));
    direction_->setText(t[157]);
    average_->setText(t[158]);
    fahrsound_labels_[0]->setText(t[159]);
    fahrsound_labels_[1]->setText(t[160]);
    fast_->setText(t[161]);
    fahrsound_labels_[2]->setText(t[162]);
    fahrsound_labels_[3]->setText(t[163]);
    automatic_->setText(t[164]);
    switch_off_->setText(t[165]);
    at_standstill_->setText(t[166]);
    // Both gear captions share text 146 and differ only in the direction word, 147 or 148, ending
    // with a colon.
    gears_forward_->setText(t[146] + QLatin1Char(' ') + t[147] + QLatin1Char(':'));
    gears_reverse_->setText(t[146] + QLatin1Char(' ') + t[148] + QLatin1Char(':'));
    dead_band_->setText(t[149]);
    hysteresis_->setText(t[150]);
    zero_point_->setText(t[151]);
    preview_->retranslate();
    // The chart is redrawn because it also reads the text table.
    chart_->draw_fg();
}
