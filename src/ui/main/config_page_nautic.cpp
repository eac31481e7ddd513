/*
 * Builds the nautic tab: 24 rows of caption, function list and memory checkbox, split into columns
 * of 16 and 8, a frame of decoder-type options with an error-correction checkbox, and a frame of
 * eight manual timing fields. Each list and checkbox edits the Project through ctx_.edit, keyed by
 * its row index. refresh shows only as many rows as nautic_visible_rows allows and shows the
 * manual frame only when nautic_manual_visible says so; retranslate refills the captions and list
 * items.
 */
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
    // Index into the Label1 names that name the caption label.
    int label;
    int text;
    int cv;
};
// The text index rises from 138 to 145 down the frame, while the CVs come in swapped pairs: 217
// before 216, 211 before 210, and so on.
constexpr std::array<ManualRow, 8> manual_rows = {{{43, 138, 217},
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
        // Each line gets its own container widget so refresh can hide a whole row with one
        // setVisible.
        auto* row = new QWidget(nautic_frame_);
        row->setObjectName(QStringLiteral("pic_nautic(%1)").arg(e));
        auto* line = new QHBoxLayout(row);
        // Zero margins let the rows stack at the columns' 1-pixel spacing.
        line->setContentsMargins(0, 0, 0, 0);
        labels_[e] = make_label(QStringLiteral("Label4(%1)").arg(e), row);
        lists_[e] = new QComboBox(row);
        lists_[e]->setObjectName(QStringLiteral("cmb_nautic(%1)").arg(e));
        lists_[e]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The longest item stays readable: the window grows rather than the list shrinks.
        lists_[e]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        memory_[e] = make_check(QStringLiteral("chk_nautic_memory(%1)").arg(e), row);
        // A fixed caption; retranslate never changes it.
        memory_[e]->setText(QStringLiteral("Memory"));
        line->addWidget(labels_[e], 1);
        line->addWidget(lists_[e]);
        line->addWidget(memory_[e]);
        rows_[e] = row;
        (e < 16 ? left : right)->addWidget(row);
        // e is captured by value so each row's list and checkbox edit their own entry.
        connect(lists_[e], &QComboBox::currentIndexChanged, this, [this, e](int index) {
            ctx_.edit([=](Project& p) { p.set_nautic_list(e, index); });
        });
        connect(memory_[e], &QCheckBox::clicked, this,
                [this, e](bool on) { ctx_.edit([=](Project& p) { p.set_nautic_memory(e, on); }); });
    }
    left->addStretch(1);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);

    type_frame_ = make_frame("fra_nautic_typ", this);
    auto* type_column = new QVBoxLayout(type_frame_);
    type_ = make_options(QStringLiteral("opt_nautic_typ"), nautic_type_count, type_frame_);
    // nautic_type_order sets the order on screen; the buttons keep their option indices, so the
    // order can differ from the index order.
    for (int index : nautic_type_order)
        type_column->addWidget(type_.options[index]);
    // Type 4 exists for old projects only and is never shown.
    type_.options[4]->hide();
    error_correction_ = make_check(QStringLiteral("chk_cv101(6)"), type_frame_);
    type_column->addWidget(error_correction_);
    connect(type_.group, &QButtonGroup::idClicked, this,
            [this](int index) { ctx_.edit([index](Project& p) { p.set_nautic_type(index); }); });
    connect(error_correction_, &QCheckBox::clicked, this,
            [this](bool on) { ctx_.edit([on](Project& p) { p.set_chk_cv101(6, on); }); });

    manual_frame_ = make_frame("fra_nautic_manuell", this);
    auto* grid = new QGridLayout(manual_frame_);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 8; ++i)
        manual_labels_[i] = field_row(grid, QStringLiteral("Label1(%1)").arg(manual_rows[i].label),
                                      manual_rows[i].cv, manual_frame_);

    auto* side = new QVBoxLayout;
    side->addWidget(type_frame_);
    side->addWidget(manual_frame_);
    side->addStretch(1);
    auto* page = new QHBoxLayout(this);
    // AlignTop keeps the nautic frame at its natural height instead of stretching it down beside
    // the side column.
    page->addWidget(nautic_frame_, 0, Qt::AlignTop);
    page->addLayout(side);
    page->addStretch(1);
}

void ConfigPageNautic::refresh() {
    const Project& p = ctx_.project();
    // Rows from index shown onward are hidden but still loaded with values, so they are current
    // when they reappear.
    const int shown = nautic_visible_rows(p);
    for (int e = 0; e < entries; ++e) {
        rows_[e]->setVisible(e < shown);
        show_index(lists_[e], p.nautic_list(e));
        show_checked(memory_[e], p.nautic_memory(e));
        memory_[e]->setEnabled(nautic_memory_enabled(p, e));
    }
    type_.show(p.nautic_type());
    show_checked(error_correction_, p.cv_bit(101, 6));
    manual_frame_->setVisible(nautic_manual_visible(p));
    refresh_fields();
}

void ConfigPageNautic::retranslate() {
    const TextTable& t = ctx_.texte();
    nautic_frame_->setTitle(t[38]);
    type_frame_->setTitle(t[40]);
    manual_frame_->setTitle(t[39]);
    // The list items are built once and reused for all 24 lists.
    const QStringList items = nautic_list(t);
    for (int e = 0; e < entries; ++e) {
        labels_[e]->setText(nautic_row_label(t, e));
        show_items(lists_[e], items);
    }
    // Every type caption is set, including the hidden option 4.
    for (int i = 0; i < nautic_type_count; ++i)
        type_.options[i]->setText(nautic_type_caption(t, i));
    error_correction_->setText(t[137]);
    for (int i = 0; i < 8; ++i)
        manual_labels_[i]->setText(t[manual_rows[i].text]);
}
