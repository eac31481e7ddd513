/*
 * Builds the random-sound tab: a grid with two heading rows above eight rows, one per random
 * sound, each holding a caption, a min and a max CV field and four condition checkboxes. A
 * checkbox click edits the Project through set_zufall(k, b, on); refresh reads all 32 conditions
 * back and lets refresh_fields show the CV fields. retranslate sets the headings and the numbered
 * row captions.
 */
#include "ui/main/config_page_zufall.h"

#include "core/project.h"
#include "text/text_table.h"
#include "ui/main/config_context.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/config_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Label1 indices of the row captions of random sounds 1 to 8.
constexpr std::array<int, 8> row_labels = {21, 15, 14, 13, 16, 17, 18, 19};
// Each name gets the sound number appended, so sound 3's driving box is "chk_zufall_fahrt(3)".
constexpr std::array<const char*, 4> condition_names = {"chk_zufall_stand", "chk_zufall_fahrt",
                                                        "chk_zufall_fg_aus", "chk_zufall_fg_ein"};
// Grid columns: caption, min., max., Stand, Fahrt, "&", aus, ein.
constexpr std::array<int, 4> condition_columns = {3, 4, 6, 7};

} // namespace

ConfigPageZufall::ConfigPageZufall(ConfigContext& ctx, QWidget* parent) : ConfigPage(ctx, parent) {
    frame_ = make_frame("fra_zufallsounds", this);
    auto* grid = new QGridLayout(frame_);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    times_ = make_label(QStringLiteral("Label1(34)"), frame_);
    fahrsound_ = make_label(QStringLiteral("Label1(30)"), frame_);
    min_ = make_label(QStringLiteral("Label1(11)"), frame_);
    max_ = make_label(QStringLiteral("Label1(12)"), frame_);
    standing_ = make_label(QStringLiteral("Label1(28)"), frame_);
    driving_ = make_label(QStringLiteral("Label1(29)"), frame_);
    off_ = make_label(QStringLiteral("Label1(32)"), frame_);
    on_ = make_label(QStringLiteral("Label1(31)"), frame_);
    // "times" spans the min and max columns 1 and 2; the engine-sound heading spans the off and on
    // columns 6 and 7.
    grid->addWidget(times_, 0, 1, 1, 2, Qt::AlignCenter);
    grid->addWidget(fahrsound_, 0, 6, 1, 2, Qt::AlignCenter);
    // min, max, standing and driving fill columns 1 to 4 in that order.
    int c = 1;
    for (QLabel* l : {min_, max_, standing_, driving_}) {
        grid->addWidget(l, 1, c, Qt::AlignLeft);
        c += 1;
    }
    grid->addWidget(off_, 1, 6, Qt::AlignLeft);
    grid->addWidget(on_, 1, 7, Qt::AlignLeft);
    for (int k = 1; k <= 8; ++k) {
        // Rows 0 and 1 hold the headings, so sound k sits in grid row k + 1.
        const int row = k + 1;
        rows_[k - 1] = make_label(QStringLiteral("Label1(%1)").arg(row_labels[k - 1]), frame_);
        grid->addWidget(rows_[k - 1], row, 0);
        // Sound k uses CV 114 + 2k for min and 115 + 2k for max: sound 1 is CV116 and CV117, sound
        // 8 is CV130 and CV131.
        grid->addWidget(ctx_.make_field(114 + 2 * k, frame_), row, 1);
        grid->addWidget(ctx_.make_field(115 + 2 * k, frame_), row, 2);
        auto* und = new QLabel(frame_);
        // Plain-text format stops Qt from guessing rich text for this label.
        und->setTextFormat(Qt::PlainText);
        und->setText(QStringLiteral("&"));
        grid->addWidget(und, row, 5, Qt::AlignCenter);
        // b indexes both condition tables and is the condition passed to set_zufall; b = 2 is the
        // off box in column 6.
        for (int b = 0; b < 4; ++b) {
            QCheckBox* box =
                make_check(QStringLiteral("%1(%2)").arg(condition_names[b]).arg(k), frame_);
            conditions_[k - 1][b] = box;
            grid->addWidget(box, row, condition_columns[b]);
            // "Fahrsound aus" marks the change like its neighbours.
            connect(box, &QCheckBox::clicked, this, [this, k, b](bool on) {
                ctx_.edit([=](Project& p) { p.set_zufall(k, b, on); });
            });
        }
    }
    // The empty column 8 takes the spare width so the columns keep their natural sizes.
    grid->setColumnStretch(8, 1);
    grid->setRowStretch(grid->rowCount(), 1);

    auto* page = new QVBoxLayout(this);
    // AlignLeft keeps the frame at its natural width rather than the page's width.
    page->addWidget(frame_, 0, Qt::AlignLeft);
    page->addStretch(1);
}

void ConfigPageZufall::refresh() {
    const Project& p = ctx_.project();
    for (int k = 1; k <= 8; ++k)
        for (int b = 0; b < 4; ++b)
            show_checked(conditions_[k - 1][b], p.zufall(k, b));
    refresh_fields();
}

void ConfigPageZufall::retranslate() {
    const TextTable& t = ctx_.texte();
    frame_->setTitle(t[37]);
    for (int k = 1; k <= 8; ++k)
        rows_[k - 1]->setText(t[113] + QStringLiteral(" %1:").arg(k));
    times_->setText(t[114]);
    fahrsound_->setText(t[115]);
    min_->setText(t[116]);
    max_->setText(t[117]);
    standing_->setText(t[118]);
    driving_->setText(t[119]);
    off_->setText(t[120]);
    on_->setText(t[121]);
}
