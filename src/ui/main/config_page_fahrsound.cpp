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
    QVBoxLayout* column = build_fahrsound_frame();
    QVBoxLayout* chart_column = build_gears_frame();
    QPushButton* draw = build_hidden_zero_point();
    build_chart(chart_column, column);
    connect(draw, &QPushButton::clicked, chart_, &StepChart::draw_fg);
    build_hidden_steps();

    auto* page = new QHBoxLayout(this);
    page->addWidget(fahrsound_frame_);
    page->addWidget(fahrstufen_frame_, 1);

    connect_edits();
}

QVBoxLayout* ConfigPageFahrsound::build_fahrsound_frame() {
    fahrsound_frame_ = make_frame("fra_fahrsound", this);
    auto* column = new QVBoxLayout(fahrsound_frame_);
    column->setSpacing(3);
    prop2_ = make_options(QStringLiteral("opt_prop2"), 2, fahrsound_frame_);
    column->addWidget(prop2_.options[0]);
    column->addWidget(prop2_.options[1]);
    richtung_ = make_check(QStringLiteral("chk_cv101(4)"), fahrsound_frame_);
    mittelwert_ = make_check(QStringLiteral("chk_cv220(1)"), fahrsound_frame_);
    column->addWidget(richtung_);
    column->addWidget(mittelwert_);
    auto* schwellen = new QGridLayout;
    fahrsound_labels_[0] =
        field_row(schwellen, QStringLiteral("Label1(26)"), 136, fahrsound_frame_);
    fahrsound_labels_[1] =
        field_row(schwellen, QStringLiteral("Label1(27)"), 137, fahrsound_frame_);
    column->addLayout(schwellen);
    schnell_ = make_check(QStringLiteral("chk_cv100(7)"), fahrsound_frame_);
    column->addWidget(schnell_);
    auto* empfindlichkeit = new QGridLayout;
    fahrsound_labels_[2] =
        field_row(empfindlichkeit, QStringLiteral("Label1(23)"), 132, fahrsound_frame_);
    fahrsound_labels_[3] =
        field_row(empfindlichkeit, QStringLiteral("Label1(10)"), 133, fahrsound_frame_);
    column->addLayout(empfindlichkeit);
    automatisch_ = make_check(QStringLiteral("chk_cv220(0)"), fahrsound_frame_);
    column->addWidget(automatisch_);
    ausschalten_ = make_label(QStringLiteral("Label1(50)"), fahrsound_frame_);
    im_stand_ = make_label(QStringLiteral("Label1(70)"), fahrsound_frame_);
    auto* aus = new QHBoxLayout;
    aus->addSpacing(20);
    aus->addWidget(ausschalten_);
    aus->addWidget(ctx_.make_field(221, fahrsound_frame_));
    aus->addWidget(im_stand_);
    aus->addStretch(1);
    column->addLayout(aus);
    column->addStretch(1);
    return column;
}

QVBoxLayout* ConfigPageFahrsound::build_gears_frame() {
    fahrstufen_frame_ = make_frame("fra_fahrstufen_1", this);
    auto* chart_column = new QVBoxLayout(fahrstufen_frame_);
    auto* top = new QGridLayout;
    gaenge_vw_ = make_label(QStringLiteral("Label1(51)"), fahrstufen_frame_);
    gaenge_rw_ = make_label(QStringLiteral("Label1(52)"), fahrstufen_frame_);
    fg_vw_ = new QComboBox(fahrstufen_frame_);
    fg_vw_->setObjectName(QStringLiteral("cmb_fg_vw"));
    fg_rw_ = new QComboBox(fahrstufen_frame_);
    fg_rw_->setObjectName(QStringLiteral("cmb_fg_rw"));
    fg_vw_->addItems(gear_list());
    fg_rw_->addItems(gear_list());
    top->addWidget(gaenge_vw_, 0, 0);
    top->addWidget(fg_vw_, 0, 1, Qt::AlignLeft);
    top->addWidget(gaenge_rw_, 1, 0);
    top->addWidget(fg_rw_, 1, 1, Qt::AlignLeft);
    totbereich_ = make_label(QStringLiteral("Label1(0)"), fahrstufen_frame_);
    hysterese_ = make_label(QStringLiteral("Label1(1)"), fahrstufen_frame_);
    top->addWidget(totbereich_, 0, 3, Qt::AlignRight);
    top->addWidget(ctx_.make_field(102, fahrstufen_frame_), 0, 4);
    top->addWidget(hysterese_, 1, 3, Qt::AlignRight);
    top->addWidget(ctx_.make_field(103, fahrstufen_frame_), 1, 4);
    top->setColumnStretch(2, 1);
    chart_column->addLayout(top);
    return chart_column;
}

QPushButton* ConfigPageFahrsound::build_hidden_zero_point() {
    // Designed invisible: the zero point is seen and changed only through the chart.
    nullpunkt_ = make_label(QStringLiteral("Label1(63)"), fahrstufen_frame_);
    nullpunkt_->hide();
    ctx_.make_field(254, fahrstufen_frame_)->hide();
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
    lab_fg_->setMinimumHeight(lab_fg_->fontMetrics().height() + 2);
    chart_column->addWidget(lab_fg_);
    preview_ = new PreviewPanel(ctx_, *chart_, fahrsound_frame_);
    column->insertWidget(column->count() - 1, preview_);
    connect(chart_, &StepChart::value_text_changed, lab_fg_, &QLabel::setText);
    // A dragged value goes into its field, which marks the change like typing would.
    connect(chart_, &StepChart::drag_started, this,
            [this] { ctx_.session().history().begin_compound(); });
    connect(chart_, &StepChart::drag_finished, this,
            [this] { ctx_.session().history().end_compound(); });
    chart_->write_cv = [this](int cv, int value) {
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
    connect(richtung_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv101(4, on); }); });
    connect(schnell_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv100(7, on); }); });
    for (const auto& entry : {std::pair{automatisch_, 0}, std::pair{mittelwert_, 1}})
        connect(entry.first, &QCheckBox::clicked, this, [this, bit = entry.second](bool on) {
            ctx_.edit([=](Project& p) { p.set_chk_cv220(bit, on); });
        });
    connect(fg_vw_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_fg_vw(index); }); });
    connect(fg_rw_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_fg_rw(index); }); });
}

void ConfigPageFahrsound::refresh() {
    const Project& p = ctx_.project();
    prop2_.show(p.prop2());
    show_checked(richtung_, p.cv_bit(101, 4));
    show_checked(mittelwert_, p.cv_bit(220, 1));
    richtung_->setEnabled(zwei_motoren_optionen_aktiv(p));
    mittelwert_->setEnabled(zwei_motoren_optionen_aktiv(p));
    show_checked(schnell_, p.cv_bit(100, 7));
    show_checked(automatisch_, p.cv_bit(220, 0));
    show_index(fg_vw_, p.cv(224));
    show_index(fg_rw_, p.cv(225));
    refresh_fields();
    chart_->draw_fg();
    preview_->project_changed();
}

void ConfigPageFahrsound::retranslate() {
    const TextTable& t = ctx_.texte();
    fahrsound_frame_->setTitle(t[41]);
    fahrstufen_frame_->setTitle(t[42]);
    prop2_.options[0]->setText(prop2_caption(t, 0));
    prop2_.options[1]->setText(prop2_caption(t, 1));
    richtung_->setText(t[157]);
    mittelwert_->setText(t[158]);
    fahrsound_labels_[0]->setText(t[159]);
    fahrsound_labels_[1]->setText(t[160]);
    schnell_->setText(t[161]);
    fahrsound_labels_[2]->setText(t[162]);
    fahrsound_labels_[3]->setText(t[163]);
    automatisch_->setText(t[164]);
    ausschalten_->setText(t[165]);
    im_stand_->setText(t[166]);
    gaenge_vw_->setText(t[146] + QLatin1Char(' ') + t[147] + QLatin1Char(':'));
    gaenge_rw_->setText(t[146] + QLatin1Char(' ') + t[148] + QLatin1Char(':'));
    totbereich_->setText(t[149]);
    hysterese_->setText(t[150]);
    nullpunkt_->setText(t[151]);
    preview_->retranslate();
    chart_->draw_fg();
}
