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
constexpr std::array<int, 12> schwellen_labels = {2, 3, 4, 5, 6, 7, 8, 9, 20, 22, 24, 25};

} // namespace

ConfigPageProp::ConfigPageProp(ConfigContext& ctx, QWidget* parent) : ConfigPage(ctx, parent) {
    schwellen_frame_ = make_frame("fra_propschwelle", this);
    auto* grid = new QGridLayout(schwellen_frame_);
    for (int i = 0; i < 12; ++i)
        schwellen_[i] = field_row(grid, QStringLiteral("Label1(%1)").arg(schwellen_labels[i]),
                                  104 + i, schwellen_frame_);
    grid->setRowStretch(grid->rowCount(), 1);
    // Designed below the frame's visible area: it exists, keeps its bit and is never seen.
    schnell_ = make_check(QStringLiteral("chk_cv101(3)"), schwellen_frame_);
    schnell_->setText(QStringLiteral("schnelle Umschaltung"));
    schnell_->hide();

    prop_frame_ = make_frame("fra_prop", this);
    auto* prop_column = new QVBoxLayout(prop_frame_);
    for (int k = 0; k < 4; ++k) {
        invertieren_[k] = make_check(QStringLiteral("chk_cv146(%1)").arg(k), prop_frame_);
        prop_column->addWidget(invertieren_[k]);
        connect(invertieren_[k], &QCheckBox::clicked, this,
                [this, k](bool on) { ctx_.edit([=](Project& p) { p.set_chk_cv146(k, on); }); });
    }
    fahrsound_prop4_ = make_check(QStringLiteral("chk_cv100(5)"), prop_frame_);
    lautstaerke_prop4_ = make_check(QStringLiteral("chk_cv100(6)"), prop_frame_);
    prop_column->addWidget(fahrsound_prop4_);
    prop_column->addWidget(lautstaerke_prop4_);
    for (const auto& entry : {std::pair{fahrsound_prop4_, 5}, std::pair{lautstaerke_prop4_, 6}})
        connect(entry.first, &QCheckBox::clicked, this, [this, bit = entry.second](bool on) {
            ctx_.edit([=](Project& p) { p.set_chk_cv100(bit, on); });
        });

    neutral_frame_ = make_frame("fra_neutralstellung", this);
    auto* neutral_column = new QVBoxLayout(neutral_frame_);
    neutral_ =
        make_options(QStringLiteral("opt_neutralstellung"), neutralstellung_count, neutral_frame_);
    for (auto* option : neutral_.options)
        neutral_column->addWidget(option);
    connect(neutral_.group, &QButtonGroup::idClicked, this, [this](int index) {
        ctx_.edit([index](Project& p) { p.set_neutralstellung(index); });
    });

    auto* page = new QGridLayout(this);
    page->addWidget(schwellen_frame_, 0, 0, 3, 1);
    page->addWidget(prop_frame_, 0, 1);
    page->addWidget(neutral_frame_, 1, 1);
    page->setRowStretch(2, 1);
    page->setColumnStretch(2, 1);
}

void ConfigPageProp::refresh() {
    const Project& p = ctx_.project();
    for (int i = 0; i < 12; ++i) {
        const bool on = threshold_enabled(p, 104 + i);
        schwellen_[i]->setEnabled(on);
        ctx_.field(104 + i)->setEnabled(on);
    }
    show_checked(schnell_, p.cv_bit(101, 3));
    for (int k = 0; k < 4; ++k)
        show_checked(invertieren_[k], p.cv_bit(146, k));
    show_checked(fahrsound_prop4_, p.cv_bit(100, 5));
    show_checked(lautstaerke_prop4_, p.cv_bit(100, 6));
    fahrsound_prop4_->setEnabled(prop4_optionen_aktiv(p));
    lautstaerke_prop4_->setEnabled(prop4_optionen_aktiv(p));
    neutral_.show(p.neutralstellung());
    refresh_fields();
}

void ConfigPageProp::retranslate() {
    const TextTable& t = ctx_.texte();
    schwellen_frame_->setTitle(t[34]);
    prop_frame_->setTitle(t[33]);
    neutral_frame_->setTitle(t[35]);
    for (int i = 0; i < 12; ++i)
        schwellen_[i]->setText(t[79 + i]);
    for (int k = 0; k < 4; ++k)
        invertieren_[k]->setText(t[91 + k]);
    fahrsound_prop4_->setText(t[95]);
    lautstaerke_prop4_->setText(t[96]);
    for (int i = 0; i < neutralstellung_count; ++i)
        neutral_.options[i]->setText(neutralstellung_caption(t, i));
}
