/*
 * Builds the proportional-channels tab: twelve threshold fields for CV104 to CV115, checkboxes for
 * CV146 bits 0 to 3, two CV100 checkboxes and the neutral-position options. Every click edits the
 * Project through ctx_.edit. refresh enables each threshold's caption and field together and the
 * two CV100 boxes by prop4_options_enabled; retranslate sets the captions from the text table.
 */
#include "ui/main/config_page_prop.h"

#include "core/control_states.h"
#include "core/cv_catalogue.h"
#include "core/project.h"
#include "text/text_table.h"
#include "ui/main/config_context.h"
#include "ui/main/config_cv_field.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Label1 indices of the twelve threshold captions, CV104 to CV115.
constexpr std::array<int, 12> threshold_labels = {2, 3, 4, 5, 6, 7, 8, 9, 20, 22, 24, 25};

} // namespace

ConfigPageProp::ConfigPageProp(ConfigContext& ctx, QWidget* parent) : ConfigPage(ctx, parent) {
    thresholds_frame_ = make_frame("fra_propschwelle", this);
    auto* grid = new QGridLayout(thresholds_frame_);
    for (int i = 0; i < 12; ++i)
        thresholds_[i] = field_row(grid, QStringLiteral("Label1(%1)").arg(threshold_labels[i]),
                                   104 + i, thresholds_frame_);
    // An extra empty row at the bottom takes the spare height, so the threshold rows stay packed
    // at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    // Designed below the frame's visible area: it exists, keeps its bit and is never seen.
    fast_ = make_check(QStringLiteral("chk_cv101(3)"), thresholds_frame_);
    // Its caption is fixed and untranslated since it is never shown; refresh still mirrors CV101
    // bit 3 into it.
    fast_->setText(QStringLiteral("schnelle Umschaltung"));
    fast_->hide();

    prop_frame_ = make_frame("fra_prop", this);
    auto* prop_column = new QVBoxLayout(prop_frame_);
    // k is the CV146 bit, matching refresh's cv_bit(146, k).
    for (int k = 0; k < 4; ++k) {
        invert_[k] = make_check(QStringLiteral("chk_cv146(%1)").arg(k), prop_frame_);
        prop_column->addWidget(invert_[k]);
        connect(invert_[k], &QCheckBox::clicked, this,
                [this, k](bool on) { ctx_.edit([=](Project& p) { p.set_chk_cv146(k, on); }); });
    }
    fahrsound_prop4_ = make_check(QStringLiteral("chk_cv100(5)"), prop_frame_);
    volume_prop4_ = make_check(QStringLiteral("chk_cv100(6)"), prop_frame_);
    prop_column->addWidget(fahrsound_prop4_);
    prop_column->addWidget(volume_prop4_);
    // fahrsound_prop4_ writes CV100 bit 5 and volume_prop4_ bit 6, the same bits refresh reads.
    for (const auto& entry : {std::pair{fahrsound_prop4_, 5}, std::pair{volume_prop4_, 6}})
        connect(entry.first, &QCheckBox::clicked, this, [this, bit = entry.second](bool on) {
            ctx_.edit([=](Project& p) { p.set_chk_cv100(bit, on); });
        });

    neutral_frame_ = make_frame("fra_neutralstellung", this);
    auto* neutral_column = new QVBoxLayout(neutral_frame_);
    neutral_ =
        make_options(QStringLiteral("opt_neutralstellung"), neutral_position_count, neutral_frame_);
    for (auto* option : neutral_.options)
        neutral_column->addWidget(option);
    connect(neutral_.group, &QButtonGroup::idClicked, this, [this](int index) {
        ctx_.edit([index](Project& p) { p.set_neutral_position(index); });
    });

    auto* page = new QGridLayout(this);
    // The threshold frame spans rows 0 to 2 of column 0; row 2 and column 2 take the spare space,
    // so all frames stay at the top left.
    page->addWidget(thresholds_frame_, 0, 0, 3, 1);
    page->addWidget(prop_frame_, 0, 1);
    page->addWidget(neutral_frame_, 1, 1);
    page->setRowStretch(2, 1);
    page->setColumnStretch(2, 1);
}

void ConfigPageProp::refresh() {
    const Project& p = ctx_.project();
    for (int i = 0; i < 12; ++i) {
        // Caption and field are enabled together, so a disabled threshold cannot be edited while
        // its caption looks active.
        const bool on = threshold_enabled(p, 104 + i);
        thresholds_[i]->setEnabled(on);
        ctx_.field(104 + i)->setEnabled(on);
    }
    show_checked(fast_, p.cv_bit(101, 3));
    for (int k = 0; k < 4; ++k)
        show_checked(invert_[k], p.cv_bit(146, k));
    show_checked(fahrsound_prop4_, p.cv_bit(100, 5));
    show_checked(volume_prop4_, p.cv_bit(100, 6));
    fahrsound_prop4_->setEnabled(prop4_options_enabled(p));
    volume_prop4_->setEnabled(prop4_options_enabled(p));
    neutral_.show(p.neutral_position());
    refresh_fields();
}

void ConfigPageProp::retranslate() {
    const TextTable& t = ctx_.texte();
    thresholds_frame_->setTitle(t[34]);
    prop_frame_->setTitle(t[33]);
    neutral_frame_->setTitle(t[35]);
    for (int i = 0; i < 12; ++i)
        thresholds_[i]->setText(t[79 + i]);
    for (int k = 0; k < 4; ++k)
        invert_[k]->setText(t[91 + k]);
    fahrsound_prop4_->setText(t[95]);
    volume_prop4_->setText(t[96]);
    for (int i = 0; i < neutral_position_count; ++i)
        neutral_.options[i]->setText(neutral_position_caption(t, i));
}
