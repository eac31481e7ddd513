#include "ui/main/config_page_nautic.h"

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
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The manual frame top to bottom: Label1 index, text and CV.
struct ManualRow {
    int label;
    int text;
    int cv;
};
constexpr std::array<ManualRow, 8> manuell_zeilen = {{{43, 138, 217},
                                                      {33, 139, 216},
                                                      {44, 140, 211},
                                                      {45, 141, 210},
                                                      {46, 142, 213},
                                                      {47, 143, 212},
                                                      {48, 144, 215},
                                                      {49, 145, 214}}};

} // namespace

ConfigPageNautic::ConfigPageNautic(ConfigContext& ctx, QWidget* parent) : ConfigPage(ctx, parent) {
    nautic_frame_ = make_frame("fra_nautic", this);
    auto* columns = new QHBoxLayout(nautic_frame_);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(1);
    right->setSpacing(1);
    for (int e = 0; e < entries; ++e) {
        auto* row = new QWidget(nautic_frame_);
        row->setObjectName(QStringLiteral("pic_nautic(%1)").arg(e));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        labels_[e] = make_label(QStringLiteral("Label4(%1)").arg(e), row);
        listen_[e] = new QComboBox(row);
        listen_[e]->setObjectName(QStringLiteral("cmb_nautic(%1)").arg(e));
        listen_[e]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The longest item stays readable: the window grows rather than the list shrinks.
        listen_[e]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        memory_[e] = make_check(QStringLiteral("chk_nautic_memory(%1)").arg(e), row);
        memory_[e]->setText(QStringLiteral("Memory"));
        line->addWidget(labels_[e], 1);
        line->addWidget(listen_[e]);
        line->addWidget(memory_[e]);
        zeilen_[e] = row;
        (e < 16 ? left : right)->addWidget(row);
        connect(listen_[e], &QComboBox::currentIndexChanged, this, [this, e](int index) {
            ctx_.edit([=](Project& p) { p.set_nautic_liste(e, index); });
        });
        connect(memory_[e], &QCheckBox::clicked, this,
                [this, e](bool on) { ctx_.edit([=](Project& p) { p.set_nautic_memory(e, on); }); });
    }
    left->addStretch(1);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);

    typ_frame_ = make_frame("fra_nautic_typ", this);
    auto* typ_column = new QVBoxLayout(typ_frame_);
    typ_ = make_options(QStringLiteral("opt_nautic_typ"), nautic_typ_count, typ_frame_);
    for (int index : nautic_typ_reihenfolge)
        typ_column->addWidget(typ_.options[index]);
    // Type 4 exists for old projects only and is never shown.
    typ_.options[4]->hide();
    fehlerkorrektur_ = make_check(QStringLiteral("chk_cv101(6)"), typ_frame_);
    typ_column->addWidget(fehlerkorrektur_);
    connect(typ_.group, &QButtonGroup::idClicked, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_nautic_typ(index); }); });
    connect(fehlerkorrektur_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv101(6, on); }); });

    manuell_frame_ = make_frame("fra_nautic_manuell", this);
    auto* grid = new QGridLayout(manuell_frame_);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 8; ++i)
        manuell_labels_[i] =
            field_row(grid, QStringLiteral("Label1(%1)").arg(manuell_zeilen[i].label),
                      manuell_zeilen[i].cv, manuell_frame_);

    auto* side = new QVBoxLayout;
    side->addWidget(typ_frame_);
    side->addWidget(manuell_frame_);
    side->addStretch(1);
    auto* page = new QHBoxLayout(this);
    page->addWidget(nautic_frame_, 0, Qt::AlignTop);
    page->addLayout(side);
    page->addStretch(1);
}

void ConfigPageNautic::refresh() {
    const Project& p = ctx_.project();
    const int shown = nautic_visible_rows(p);
    for (int e = 0; e < entries; ++e) {
        zeilen_[e]->setVisible(e < shown);
        show_index(listen_[e], p.nautic_liste(e));
        show_checked(memory_[e], p.nautic_memory(e));
        memory_[e]->setEnabled(nautic_memory_aktiv(p, e));
    }
    typ_.show(p.nautic_typ());
    show_checked(fehlerkorrektur_, p.cv_bit(101, 6));
    manuell_frame_->setVisible(nautic_manual_visible(p));
    refresh_fields();
}

void ConfigPageNautic::retranslate() {
    const TextTable& t = ctx_.texte();
    nautic_frame_->setTitle(t[38]);
    typ_frame_->setTitle(t[40]);
    manuell_frame_->setTitle(t[39]);
    const QStringList items = nautic_liste(t);
    for (int e = 0; e < entries; ++e) {
        labels_[e]->setText(nautic_row_label(t, e));
        show_items(listen_[e], items);
    }
    for (int i = 0; i < nautic_typ_count; ++i)
        typ_.options[i]->setText(nautic_typ_caption(t, i));
    fehlerkorrektur_->setText(t[137]);
    for (int i = 0; i < 8; ++i)
        manuell_labels_[i]->setText(t[manuell_zeilen[i].text]);
}
