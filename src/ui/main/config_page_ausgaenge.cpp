/*
 * Builds and drives the outputs tab: a table of seven rows, each with a caption, one radio button
 * per output function, a parameter caption and a CV field, topped by a headings widget, with light
 * checkboxes and a flicker list below. Every click hands a lambda to ctx_.edit that changes the
 * Project. refresh() reads the Project back into the widgets, and retranslate() sets the captions
 * from the text table. The headings are built from the first row's buttons, and both refresh and
 * retranslate end by redrawing them.
 */
#include "ui/main/config_page_ausgaenge.h"

#include "core/control_states.h"
#include "core/cv_catalogue.h"
#include "core/project.h"
#include "text/text_table.h"
#include "ui/main/config_context.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/config_outputs_headings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Text #100 holds a gap of blanks where the seconds field stands: the parts before and
// after it.
QStringList split_at_gap(const QString& caption) {
    // Only runs of three or more blanks count as the gap, so ordinary single spaces between words
    // never split the caption.
    const QRegularExpression gap(QStringLiteral(" {3,}"));
    const auto match = gap.match(caption);
    // Without a gap the whole caption stays in the first part and the second is empty, so callers
    // can always index [0] and [1].
    if (!match.hasMatch())
        return {caption, QString()};
    // capturedStart is the first blank and capturedEnd is just past the last, so neither part
    // keeps the gap; "Light    sec" gives "Light" and "sec".
    return {caption.left(match.capturedStart()), caption.mid(match.capturedEnd())};
}

// The trailing stretch keeps the widgets packed at the left of their grid cell instead of spread
// across it; the returned layout has no parent until a caller adds it.
QHBoxLayout* row_of(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    return row;
}

} // namespace

ConfigPageAusgaenge::ConfigPageAusgaenge(ConfigContext& ctx, QWidget* parent)
    : ConfigPage(ctx, parent) {
    frame_ = make_frame("fra_ausgaenge", this);
    auto* column = new QVBoxLayout(frame_);
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(4);
    table->setVerticalSpacing(1);
    // n is the 1-based output number passed to Project and to ausgang_parameter_cv; the arrays use
    // n - 1, and so does the Label2 name, while the option and parameter names use n.
    for (int n = 1; n <= 7; ++n) {
        const int row = n; // row 0 holds the headings
        rows_[n - 1] = make_label(QStringLiteral("Label2(%1)").arg(n - 1), frame_);
        table->addWidget(rows_[n - 1], row, 0);
        OptionGroup& g = functions_[n - 1];
        g = make_options(QStringLiteral("opt_ausg%1").arg(n), ausgang_funktion_count, frame_);
        // Grid column 1 + c gets option output_columns[c], so the on-screen order of the buttons
        // can differ from the order in which make_options created them.
        for (int c = 0; c < ausgang_funktion_count; ++c)
            table->addWidget(g.options[output_columns[c]], row, 1 + c, Qt::AlignLeft);
        // n is captured by value so each row's buttons edit their own output, and the inner lambda
        // copies n and the clicked id f.
        connect(g.group, &QButtonGroup::idClicked, this,
                [this, n](int f) { ctx_.edit([=](Project& p) { p.set_ausgang_funktion(n, f); }); });
        parameter_[n - 1] = make_label(QStringLiteral("lab_ausg_para(%1)").arg(n), frame_);
        table->addWidget(parameter_[n - 1], row, 1 + ausgang_funktion_count);
        // One field per output parameter CV; refresh shows or hides it per output, and the size
        // policy below keeps its room.
        QWidget* field = ctx_.make_field(ausgang_parameter_cv(n), frame_);
        // A hidden field keeps its room, so every row has the same pitch.
        QSizePolicy policy = field->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        field->setSizePolicy(policy);
        table->addWidget(field, row, 2 + ausgang_funktion_count, Qt::AlignLeft);
    }
    // The headings receive row 1's buttons in grid-column order, the same order used for every
    // row.
    QVector<QWidget*> first_row;
    for (int c = 0; c < ausgang_funktion_count; ++c)
        first_row.append(functions_[0].options[output_columns[c]]);
    headings_ = new ConfigOutputsHeadings(first_row, frame_);
    // The headings span caption, function columns, parameter caption and field: 3 +
    // ausgang_funktion_count columns, for example 8 when there are five functions.
    table->addWidget(headings_, 0, 0, 1, 3 + ausgang_funktion_count);
    // The minimum width keeps the parameter-caption column from collapsing when every caption is
    // empty; the stretch on the column after the fields keeps the table at the left.
    table->setColumnMinimumWidth(1 + ausgang_funktion_count, 60);
    table->setColumnStretch(3 + ausgang_funktion_count, 1);
    column->addLayout(table);
    column->addSpacing(6);

    // Each checkbox name gives the CV and bit that its connection below writes and refresh reads:
    // hazard lights CV100 bit 3, brake light standing CV100 bit 2, infrared CV101 bit 2.
    hazard_lights_ = make_check(QStringLiteral("chk_cv100(3)"), frame_);
    infrared_ = make_check(QStringLiteral("chk_cv101(2)"), frame_);
    brake_light_standing_ = make_check(QStringLiteral("chk_cv100(2)"), frame_);
    indicators_auto_off_ = make_check(QStringLiteral("chk_blinker_auto_off"), frame_);
    indicators_rest_ = make_label(QStringLiteral("Label2(10)"), frame_);
    afterglow_ = make_check(QStringLiteral("chk_bremslichtnachleuchten"), frame_);
    afterglow_rest_ = make_label(QStringLiteral("lab_bremslichtnachleuchten"), frame_);
    flicker_label_ = make_label(QStringLiteral("Label2(9)"), frame_);
    flicker_ = new QComboBox(frame_);
    flicker_->setObjectName(QStringLiteral("cmb_lichtflackern"));
    flicker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* options = new QGridLayout;
    options->setVerticalSpacing(2);
    options->addWidget(hazard_lights_, 0, 0);
    options->addWidget(infrared_, 0, 1);
    options->addWidget(brake_light_standing_, 1, 0);
    options->addLayout(
        row_of({indicators_auto_off_, ctx_.make_field(147, frame_), indicators_rest_}), 1, 1);
    options->addLayout(row_of({afterglow_, ctx_.make_field(148, frame_), afterglow_rest_}), 2, 0);
    options->addLayout(row_of({flicker_label_, flicker_}), 2, 1);
    options->setColumnStretch(2, 1);
    column->addLayout(options);
    column->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(frame_);
    page->addStretch(1);

    // One loop wires both CV100 checkboxes; each lambda captures its own bit by value.
    for (const auto& entry : {std::pair{hazard_lights_, 3}, std::pair{brake_light_standing_, 2}})
        connect(entry.first, &QCheckBox::clicked, this, [this, bit = entry.second](bool on) {
            ctx_.edit([=](Project& p) { p.set_chk_cv100(bit, on); });
        });
    connect(infrared_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv101(2, on); }); });
    connect(indicators_auto_off_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_indicators_auto_off(on); }); });
    connect(afterglow_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_brake_light_afterglow(on); }); });
    connect(flicker_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_light_flicker(index); }); });
}

// Reads every widget's state from the Project; the parameter captions and field visibility depend
// on each output's function.
void ConfigPageAusgaenge::refresh() {
    const Project& p = ctx_.project();
    for (int n = 1; n <= 7; ++n) {
        functions_[n - 1].show(p.ausgang_funktion(n));
        show_text(parameter_[n - 1], ausgang_parameter_caption(p, ctx_.texte(), n));
        ctx_.field(ausgang_parameter_cv(n))->setVisible(ausgang_parameter_visible(p, n));
    }
    // rows_[3] is the caption of output 4.
    rows_[3]->setEnabled(ausgang4_label_enabled(p));
    show_checked(hazard_lights_, p.cv_bit(100, 3));
    show_checked(infrared_, p.cv_bit(101, 2));
    show_checked(brake_light_standing_, p.cv_bit(100, 2));
    show_checked(indicators_auto_off_, p.indicators_auto_off());
    show_checked(afterglow_, p.brake_light_afterglow());
    // CV222 holds the index of the selected flicker item.
    show_index(flicker_, p.cv(222));
    // The CV fields refresh before the headings are redrawn, so the headings are the last step.
    refresh_fields();
    redraw_headings();
}

void ConfigPageAusgaenge::redraw_headings() {
    headings_->redraw(ctx_.texte(), ctx_.project().prop3());
}

void ConfigPageAusgaenge::retranslate() {
    const TextTable& t = ctx_.texte();
    frame_->setTitle(t[36]);
    for (int n = 1; n <= 7; ++n)
        rows_[n - 1]->setText(t[51] + QStringLiteral(" %1:").arg(n));
    hazard_lights_->setText(t[98]);
    brake_light_standing_->setText(t[99]);
    // Text 100 carries the seconds field's gap: the part before it labels the checkbox, the part
    // after it fills the label to the right of CV148's field.
    const QStringList afterglow = split_at_gap(t[100]);
    afterglow_->setText(afterglow[0]);
    afterglow_rest_->setText(afterglow[1]);
    infrared_->setText(t[101]);
    indicators_auto_off_->setText(t[102]);
    indicators_rest_->setText(t[103]);
    flicker_label_->setText(t[104]);
    show_items(flicker_, light_flicker_list(t));
    const Project& p = ctx_.project();
    // The parameter captions depend on both the texts and the Project, so a language change
    // recomputes them here as well.
    for (int n = 1; n <= 7; ++n)
        show_text(parameter_[n - 1], ausgang_parameter_caption(p, t, n));
    redraw_headings();
}
