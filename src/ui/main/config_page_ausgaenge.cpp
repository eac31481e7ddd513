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
    const QRegularExpression gap(QStringLiteral(" {3,}"));
    const auto match = gap.match(caption);
    if (!match.hasMatch())
        return {caption, QString()};
    return {caption.left(match.capturedStart()), caption.mid(match.capturedEnd())};
}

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
    for (int n = 1; n <= 7; ++n) {
        const int row = n; // row 0 holds the headings
        zeilen_[n - 1] = make_label(QStringLiteral("Label2(%1)").arg(n - 1), frame_);
        table->addWidget(zeilen_[n - 1], row, 0);
        OptionGroup& g = funktion_[n - 1];
        g = make_options(QStringLiteral("opt_ausg%1").arg(n), ausgang_funktion_count, frame_);
        for (int c = 0; c < ausgang_funktion_count; ++c)
            table->addWidget(g.options[output_columns[c]], row, 1 + c, Qt::AlignLeft);
        connect(g.group, &QButtonGroup::idClicked, this,
                [this, n](int f) { ctx_.edit([=](Project& p) { p.set_ausgang_funktion(n, f); }); });
        parameter_[n - 1] = make_label(QStringLiteral("lab_ausg_para(%1)").arg(n), frame_);
        table->addWidget(parameter_[n - 1], row, 1 + ausgang_funktion_count);
        QWidget* field = ctx_.make_field(ausgang_parameter_cv(n), frame_);
        // A hidden field keeps its room, so every row has the same pitch.
        QSizePolicy policy = field->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        field->setSizePolicy(policy);
        table->addWidget(field, row, 2 + ausgang_funktion_count, Qt::AlignLeft);
    }
    QVector<QWidget*> first_row;
    for (int c = 0; c < ausgang_funktion_count; ++c)
        first_row.append(funktion_[0].options[output_columns[c]]);
    headings_ = new ConfigOutputsHeadings(first_row, frame_);
    table->addWidget(headings_, 0, 0, 1, 3 + ausgang_funktion_count);
    table->setColumnMinimumWidth(1 + ausgang_funktion_count, 60);
    table->setColumnStretch(3 + ausgang_funktion_count, 1);
    column->addLayout(table);
    column->addSpacing(6);

    warnblinker_ = make_check(QStringLiteral("chk_cv100(3)"), frame_);
    infrarot_ = make_check(QStringLiteral("chk_cv101(2)"), frame_);
    bremslicht_stand_ = make_check(QStringLiteral("chk_cv100(2)"), frame_);
    blinker_auto_off_ = make_check(QStringLiteral("chk_blinker_auto_off"), frame_);
    blinker_rest_ = make_label(QStringLiteral("Label2(10)"), frame_);
    nachleuchten_ = make_check(QStringLiteral("chk_bremslichtnachleuchten"), frame_);
    nachleuchten_rest_ = make_label(QStringLiteral("lab_bremslichtnachleuchten"), frame_);
    flackern_label_ = make_label(QStringLiteral("Label2(9)"), frame_);
    flackern_ = new QComboBox(frame_);
    flackern_->setObjectName(QStringLiteral("cmb_lichtflackern"));
    flackern_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* options = new QGridLayout;
    options->setVerticalSpacing(2);
    options->addWidget(warnblinker_, 0, 0);
    options->addWidget(infrarot_, 0, 1);
    options->addWidget(bremslicht_stand_, 1, 0);
    options->addLayout(row_of({blinker_auto_off_, ctx_.make_field(147, frame_), blinker_rest_}), 1,
                       1);
    options->addLayout(row_of({nachleuchten_, ctx_.make_field(148, frame_), nachleuchten_rest_}), 2,
                       0);
    options->addLayout(row_of({flackern_label_, flackern_}), 2, 1);
    options->setColumnStretch(2, 1);
    column->addLayout(options);
    column->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(frame_);
    page->addStretch(1);

    for (const auto& entry : {std::pair{warnblinker_, 3}, std::pair{bremslicht_stand_, 2}})
        connect(entry.first, &QCheckBox::clicked, this, [this, bit = entry.second](bool on) {
            ctx_.edit([=](Project& p) { p.set_chk_cv100(bit, on); });
        });
    connect(infrarot_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv101(2, on); }); });
    connect(blinker_auto_off_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_blinker_auto_off(on); }); });
    connect(nachleuchten_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_bremslichtnachleuchten(on); }); });
    connect(flackern_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_lichtflackern(index); }); });
}

void ConfigPageAusgaenge::refresh() {
    const Project& p = ctx_.project();
    for (int n = 1; n <= 7; ++n) {
        funktion_[n - 1].show(p.ausgang_funktion(n));
        show_text(parameter_[n - 1], ausgang_parameter_caption(p, ctx_.texte(), n));
        ctx_.field(ausgang_parameter_cv(n))->setVisible(ausgang_parameter_visible(p, n));
    }
    zeilen_[3]->setEnabled(ausgang4_label_enabled(p));
    show_checked(warnblinker_, p.cv_bit(100, 3));
    show_checked(infrarot_, p.cv_bit(101, 2));
    show_checked(bremslicht_stand_, p.cv_bit(100, 2));
    show_checked(blinker_auto_off_, p.blinker_auto_off());
    show_checked(nachleuchten_, p.bremslichtnachleuchten());
    show_index(flackern_, p.cv(222));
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
        zeilen_[n - 1]->setText(t[51] + QStringLiteral(" %1:").arg(n));
    warnblinker_->setText(t[98]);
    bremslicht_stand_->setText(t[99]);
    const QStringList nachleuchten = split_at_gap(t[100]);
    nachleuchten_->setText(nachleuchten[0]);
    nachleuchten_rest_->setText(nachleuchten[1]);
    infrarot_->setText(t[101]);
    blinker_auto_off_->setText(t[102]);
    blinker_rest_->setText(t[103]);
    flackern_label_->setText(t[104]);
    show_items(flackern_, lichtflackern_liste(t));
    const Project& p = ctx_.project();
    for (int n = 1; n <= 7; ++n)
        show_text(parameter_[n - 1], ausgang_parameter_caption(p, t, n));
    redraw_headings();
}
