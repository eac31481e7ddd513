/*
 * Builds the general tab: three mode options, three channel-3 options, the swap check box, the
 * volume field CV149 and the volume-reduction list. Each control's user action goes through
 * ConfigContext::edit as one model change. refresh then shows the model's values and enabled
 * states. retranslate sets every caption and refills the list. refresh should follow retranslate,
 * so the list shows the right entry.
 */
#include "ui/main/config_page_allgemein.h"

#include "core/control_states.h"
#include "core/cv_catalogue.h"
#include "core/project.h"
#include "text/text_table.h"
#include "ui/main/config_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

ConfigPageAllgemein::ConfigPageAllgemein(ConfigContext& ctx, QWidget* parent)
    : ConfigPage(ctx, parent) {
    frame_ = make_frame("fra_allgemein", this);
    auto* column = new QVBoxLayout(frame_);
    modus_ = make_options(QStringLiteral("opt_modus"), 3, frame_);
    // The options are laid out in the order 1, 0, 2, but each keeps its index, so idClicked still
    // passes the model's mode.
    for (int index : {1, 0, 2}) // "Digitalbetrieb" stands first
        column->addWidget(modus_.options[index]);
    column->addSpacing(8);
    auto* prop3_box = new QWidget(frame_); // a group of its own, apart from the modes
    auto* prop3_column = new QVBoxLayout(prop3_box);
    prop3_column->setContentsMargins(0, 0, 0, 0);
    prop3_ = make_options(QStringLiteral("opt_prop3"), 3, prop3_box);
    for (auto* option : prop3_.options)
        prop3_column->addWidget(option);
    column->addWidget(prop3_box);
    column->addSpacing(8);
    swap_ = make_check(QStringLiteral("chk_cv101(0)"), frame_);
    column->addWidget(swap_);
    auto* grid = new QGridLayout;
    // The grid is still empty, so field_row puts the volume row at row 0; that is why the
    // reduction row can be fixed at row 1.
    volume_ = field_row(grid, QStringLiteral("Label2(7)"), 149, frame_);
    increase_ = make_label(QStringLiteral("Label2(8)"), frame_);
    reduction_ = new QComboBox(frame_);
    reduction_->setObjectName(QStringLiteral("cmb_lautstaerkereduzierung"));
    reduction_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(increase_, 1, 0);
    grid->addWidget(reduction_, 1, 1, Qt::AlignLeft);
    // The stretching third column keeps the labels and fields at the left.
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    column->addStretch(1);

    auto* page = new QGridLayout(this);
    page->addWidget(frame_, 0, 0);
    // The stretch in column 1 and row 1 keeps the frame at the page's top left.
    page->setColumnStretch(1, 1);
    page->setRowStretch(1, 1);

    connect(modus_.group, &QButtonGroup::idClicked, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_modus(index); }); });
    connect(prop3_.group, &QButtonGroup::idClicked, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_prop3(index); }); });
    // clicked is only raised by the user, not by show_checked in refresh, so refreshing adds no
    // undo step.
    connect(swap_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv101(0, on); }); });
    // currentIndexChanged is also raised when code changes the index, as in refresh; edit drops
    // those while the pages are being refreshed.
    connect(reduction_, &QComboBox::currentIndexChanged, this, [this](int index) {
        ctx_.edit([index](Project& p) { p.set_volume_reduction(index); });
    });
}

void ConfigPageAllgemein::refresh() {
    const Project& p = ctx_.project();
    modus_.show(p.modus());
    prop3_.show(p.prop3());
    // The channel-3 options and the swap box are enabled from the project's state, which is worked
    // out again on each refresh.
    prop3_.set_enabled(prop3_options_enabled(p));
    show_checked(swap_, p.cv_bit(101, 0));
    swap_->setEnabled(swap_enabled(p));
    // The list's index is CV223 as it stands.
    show_index(reduction_, p.cv(223));
    refresh_fields();
}

void ConfigPageAllgemein::retranslate() {
    const TextTable& t = ctx_.texte();
    frame_->setTitle(t[32]);
    // Both groups have three options, so one loop captions both.
    for (int i = 0; i < 3; ++i) {
        modus_.options[i]->setText(modus_caption(t, i));
        prop3_.options[i]->setText(prop3_caption(t, i));
    }
    swap_->setText(t[75]);
    volume_->setText(t[76]);
    increase_->setText(t[77]);
    // The list is refilled from the texts on each language change.
    show_items(reduction_, volume_reduction_list(t));
}
