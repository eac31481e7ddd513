/*
 * Builds one page of sound-slot rows with a help line, a project-folder caption, column headings
 * over the top row and a vertical scroll bar, and fills it for a given tab from a Project. fill
 * asks page_rows which slots to show, given the scroll value and the room set by
 * set_available_height. It then writes each visible row's file name, length, rate, memory share,
 * loudness, seam mark, outputs and mode, and hides the rest. Every row control carries properties
 * naming its kind, row and index, and the page's event filter uses them to set the help line from
 * the control under the pointer and to scroll rows with the wheel.
 */
#include "ui/main/sound_page.h"

#include "core/path_helpers.h"
#include "core/project.h"
#include "core/slot_table.h"
#include "text/text_table.h"
#include "ui/main/column_headings.h"
#include "ui/main/sound_row.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// These are the dynamic property names that watch sets on each row control and show_help_at reads
// back.
const char* const control_property = "tonlotse_row_control";
const char* const row_property = "tonlotse_row";
const char* const index_property = "tonlotse_row_index";

// The slot share of a row is measured against the start of the configuration block.
constexpr double slot_share_reference = 4186112.0;

// Only CRLF pairs become LF; a lone CR stays as it is.
QString display_text(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

SoundPage::SoundPage(const TextTable& texte, QWidget* parent) : QWidget(parent), texte_(texte) {
    setObjectName("pic_sounds");
    setMouseTracking(true);
    // The page filters its own events too, so moves over its empty parts and its Leave event reach
    // eventFilter.
    installEventFilter(this);

    for (int r = 0; r < PageRows::row_count; ++r)
        rows_[r] = new SoundRow(r, this);
    headings_ = new ColumnHeadings(rows_[0], this);

    build_texts();
    build_scroll();
    lay_out();
    watch_rows();

    // The heading strip lies over the right-hand part of the top row only.
    headings_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SoundPage::build_texts() {
    ausgeloest_ = new QLabel(this);
    ausgeloest_->setObjectName("lab_ausgeloest");
    ausgeloest_->setWordWrap(true);
    ausgeloest_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ausgeloest_->setTextFormat(Qt::PlainText);
    ausgeloest_->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    label5_ = new QLabel(this);
    label5_->setObjectName("Label5");
    projekt_ = new QLabel(this);
    projekt_->setObjectName("lab_projekt");
    projekt_->setWordWrap(true);
    projekt_->setTextFormat(Qt::PlainText);
    projekt_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void SoundPage::build_scroll() {
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName("scroll_sound");
    // The first range is the length of fahrsound_reihenfolge less the least rows; fill narrows it
    // when more rows fit.
    scroll_->setRange(0, int(fahrsound_reihenfolge.size()) - PageRows::least_rows);
    scroll_->setPageStep(4);
    QSizePolicy keep = scroll_->sizePolicy();
    // A hidden bar keeps its space, so the rows do not widen on tabs where fill hides it.
    keep.setRetainSizeWhenHidden(true);
    scroll_->setSizePolicy(keep);
    connect(scroll_, &QScrollBar::valueChanged, this, &SoundPage::scrolled);
}

void SoundPage::lay_out() {
    // Top: the help line and the project folder on the left, the headings on the right,
    // standing over the columns from the play modes onwards.
    auto* top = new QHBoxLayout;
    top_ = top;
    auto* texts = new QGridLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    // A blank's width between "Projektordner:" and the path.
    texts->setHorizontalSpacing(fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 2);
    top->addLayout(texts, 1);
    // This space keeps the texts clear of the heading strip, which shares the same grid cell; it
    // is the headings' part of a row plus the scroll bar and 8 pixels.
    top->addSpacing(SoundRow::heading_part_width() + scroll_->sizeHint().width() + 8);
    texts->addWidget(ausgeloest_, 0, 0, 1, 2);
    texts->addWidget(label5_, 1, 0, Qt::AlignTop);
    texts->addWidget(projekt_, 1, 1, Qt::AlignTop);
    texts->setColumnStretch(1, 1);
    texts->setRowStretch(0, 1);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 4, 4);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    grid->addLayout(top, 0, 0, 1, 2);
    // The headings share the same cell as the top layout and lie over its right-hand spacing.
    grid->addWidget(headings_, 0, 0, 1, 2);
    auto* row_box = new QVBoxLayout;
    row_box->setSpacing(1);
    for (auto* r : rows_)
        row_box->addWidget(r);
    // The stretch keeps the rows packed at the top when fill hides some of them.
    row_box->addStretch(1);
    grid->addLayout(row_box, 1, 0);
    grid->addWidget(scroll_, 1, 1);
    grid->setRowStretch(1, 1);
}

void SoundPage::watch_rows() {
    for (int r = 0; r < PageRows::row_count; ++r) {
        SoundRow* row = rows_[r];
        // The row itself counts as Other, so a move over its gaps still finds a control for that
        // row.
        watch(row, RowControl::Other, r, 0);
        watch(row->beschreibung, RowControl::Label, r, 0);
        watch(row->filename, RowControl::FileName, r, 0);
        watch(row->open, RowControl::Open, r, 0);
        watch(row->remove, RowControl::Delete, r, 0);
        watch(row->play, RowControl::Play, r, 0);
        // Mode and output indices start at 1; every other control gets 0.
        for (int m = 0; m < 4; ++m)
            watch(row->mode[m], RowControl::Mode, r, m + 1);
        for (int k = 0; k < 7; ++k)
            watch(row->ausgang[k], RowControl::Output, r, k + 1);
        watch(row->samplerate, RowControl::Other, r, 0);
        watch(row->laenge, RowControl::Other, r, 0);
        watch(row->mem, RowControl::Other, r, 0);
    }
}

void SoundPage::watch(QWidget* w, RowControl control, int row, int index) {
    w->setProperty(control_property, static_cast<int>(control));
    w->setProperty(row_property, row);
    w->setProperty(index_property, index);
    w->setMouseTracking(true);
    // Guards against filtering the page twice, since the constructor already installed the page's
    // filter.
    if (w != this)
        w->installEventFilter(this);
}

void SoundPage::show_help_at(QPoint global) {
    pointer_ = global;
    // Asked by position, not by the widget that got the event: labels and buttons pass
    // their moves on to the row, which would otherwise blank the line.
    QWidget* w = childAt(mapFromGlobal(global));
    // Walks up from the deepest child under the point to the first widget that carries a control
    // property.
    while (w && w != this && !w->property(control_property).isValid())
        w = w->parentWidget();
    if (!w || w == this) {
        ausgeloest_->clear();
        return;
    }
    ausgeloest_->setText(display_text(
        help_for(static_cast<RowControl>(w->property(control_property).toInt()),
                 w->property(row_property).toInt(), w->property(index_property).toInt())));
}

bool SoundPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        show_help_at(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    } else if (event->type() == QEvent::Leave && watched == this) {
        pointer_.reset();
        ausgeloest_->clear();
    } else if (event->type() == QEvent::Wheel && scroll_->isVisible() && watched != scroll_) {
        // The wheel over the rows of page 1 scrolls them.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        pointer_ = wheel->globalPosition().toPoint();
        // One notch is 120 units, so smaller touchpad deltas give 0 steps and are passed on; a
        // delta of 240 moves the scroll value back by 2.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0)
            scroll_->setValue(scroll_->value() - steps);
        // The wheel is consumed only when it scrolled.
        return steps != 0;
    }
    return QWidget::eventFilter(watched, event);
}

QString SoundPage::help_for(RowControl control, int row, int index) const {
    // Slot 0 marks a row without a slot; such rows get no help, and neither do rows out of range.
    if (row < 0 || row >= PageRows::row_count || rows_shown_.slot[row] == 0)
        return {};
    return help_line(control, index, rows_shown_.label[row], rows_shown_.trigger[row], page_,
                     texte_);
}

void SoundPage::fill(int page, const Project& project) {
    page_ = page;
    // While filling_ is set, the rows' own change handlers can tell a fill from user input.
    filling_ = true;
    rows_shown_ = page_rows(page, scroll_->value(), sound_modes(project), texte_, room_);
    if (rows_shown_.scroll) {
        // A taller page leaves less to scroll; the rows are filled from the clamped value.
        const QSignalBlocker quiet(scroll_);
        scroll_->setRange(0, rows_shown_.scroll_max);
    }
    scroll_->setVisible(rows_shown_.scroll);
    headings_->redraw(texte_, true, page == 2 || page == 3);
    const QLocale locale;
    for (int r = 0; r < PageRows::row_count; ++r) {
        SoundRow* row = rows_[r];
        if (r >= rows_shown_.visible) {
            row->hide();
            continue;
        }
        const SoundSlot& slot = project.slot(rows_shown_.slot[r]);
        row->beschreibung->setText(rows_shown_.label[r]);
        row->set_play_modes_visible(rows_shown_.play_modes[r]);
        // The path is cut to its file part only when its folder part equals the project folder;
        // other paths show in full, and empty names stay empty.
        const bool in_folder =
            !slot.filename.isEmpty() && pfad_ordnerteil(slot.filename) == project.projektordner;
        row->filename->setText(in_folder ? pfad_dateiteil(slot.filename) : slot.filename);
        // With the cursor at the end, a long path shows its end.
        row->filename->setCursorPosition(row->filename->text().size());
        row->laenge->setText(slot.duration_text);
        // Integer division: 44100 shows as 44kHz and 22050 as 22kHz.
        row->samplerate->setText(QString::number(slot.sample_rate / 1000) + "kHz");
        // The percentage has one decimal in the locale's format: data_length 41861 gives 1.0%, or
        // 1,0% in a locale with a decimal comma.
        row->mem->setText(locale.toString(slot.data_length * 100.0 / slot_share_reference, 'f', 1) +
                          '%');
        show_quality(row, project, rows_shown_.slot[r], locale);
        row->set_outputs(slot.ausgang);
        row->set_mode(slot.mode);
        row->show();
    }
    filling_ = false;
    // Another tab or scroll position puts another row under the pointer.
    if (pointer_)
        show_help_at(*pointer_);
    else
        ausgeloest_->clear();
}

void SoundPage::show_quality(SoundRow* row, const Project& project, int slot,
                             const QLocale& locale) {
    const QString& file = project.slot(slot).filename;
    const bool loops = slot_loops(project, slot);
    // A slot without a file gets no quality lookup: its loudness stays blank and it shows no seam
    // mark.
    const RecordingQuality* q = file.isEmpty() ? nullptr : &quality_.of(file, loops);
    const bool measured = q && q->level.measurable();
    row->loudness->setText(
        measured ? locale.toString(q->level.lufs, 'f', 1) + QStringLiteral(" LUFS") : QString());
    // The mark is shown only for looping slots whose measured seam is not clean.
    const bool mark = loops && q && q->seam && !q->seam->clean();
    row->seam->setVisible(mark);
    row->seam->setToolTip(mark ? seam_text(texte_, *q->seam) : QString());
}

void SoundPage::set_available_height(int height) {
    const QMargins m = layout()->contentsMargins();
    const int top = m.top() + std::max(top_->sizeHint().height(), headings_->sizeHint().height());
    const int pitch = rows_[0]->sizeHint().height() + 1;
    // The rows that fit are the free height divided by the pitch, with 1 added back because the
    // last row needs no spacing after it, and never fewer than least_rows. For example, height
    // 500, top 40, bottom margin 4 and pitch 25 give (500-40-4+1)/25 = 18.
    const int room = std::max(PageRows::least_rows, (height - top - m.bottom() + 1) / pitch);
    // The signal fires only when the count changes, not on every call.
    if (room == room_)
        return;
    room_ = room;
    emit rows_room_changed();
}

void SoundPage::set_projektordner(const QString& folder) {
    projekt_->setText(folder);
    projekt_->setToolTip(folder);
}

void SoundPage::retranslate() {
    label5_->setText(texte_[68]);
    int widest = 0;
    // The width comes from every slot's label, not only the ones shown, so the column keeps its
    // width across scrolling and tabs.
    for (int slot = 1; slot <= Project::slot_count; ++slot)
        widest = std::max(widest, fontMetrics().horizontalAdvance(slot_row_label(texte_, slot)));
    for (auto* row : rows_) {
        row->set_label_width(widest + 8);
        row->open->setToolTip(texte_[335]);
        row->remove->setToolTip(texte_[336]);
        row->play->setToolTip(texte_[337]);
    }
    // Pages 2 and 3 get the same headings flag as in fill.
    headings_->redraw(texte_, true, page_ == 2 || page_ == 3);
}
