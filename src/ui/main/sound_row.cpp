/*
 * Builds one horizontal row of controls for a slot, left to right: label, file name field, tool
 * buttons, four play-mode radios, seven output boxes and four value labels. Every widget's object
 * name carries the row index, and every signal passes row_, so one window handler can serve all
 * rows. The row also takes drops of local files other than projects and passes them on as
 * files_dropped.
 */
#include "ui/main/sound_row.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// A red cross: the style's discard icon is grey and looks disabled while it is enabled.
// The disabled look is derived from it by QIcon.
QIcon delete_icon() {
    // A 16×16 transparent pixmap with two diagonal strokes.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return QIcon(pixmap);
}

QString indexed(const char* name, int index) {
    // Example: indexed("cmd_play", 3) gives "cmd_play(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Hidden controls keep their room, so the columns stay under their headings.
void keep_room(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// The recordings among dropped files; projects (.skp) are left to the window's own drop.
QStringList local_files(const QMimeData* mime) {
    QStringList paths;
    if (mime && mime->hasUrls()) {
        for (const QUrl& url : mime->urls()) {
            // Only .skp files are excluded, so a drag made only of projects finds no paths and is
            // not accepted here.
            if (url.isLocalFile() &&
                !url.path().endsWith(QLatin1String(".skp"), Qt::CaseInsensitive))
                paths << url.toLocalFile();
        }
    }
    return paths;
}

// These widths also feed heading_part_width, so a change here moves the headings with the columns.
constexpr int indicator_column = 18;
constexpr int gap = 8;
constexpr int rate_width = 44;
constexpr int length_width = 56;
constexpr int share_width = 44;
constexpr int loudness_width = 64;
constexpr int value_gap = 4;

} // namespace

SoundRow::SoundRow(int row, QWidget* parent) : QWidget(parent), row_(row) {
    setObjectName(indexed("pic_sound", row));
    setAcceptDrops(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    beschreibung = new QLabel(this);
    beschreibung->setObjectName(indexed("lab_beschreibung", row));
    layout->addWidget(beschreibung);

    filename = new QLineEdit(this);
    filename->setObjectName(indexed("txt_filename", row));
    filename->setMinimumWidth(180);
    // Stretch 1 gives the file name field all spare width; every column to its right keeps a fixed
    // width.
    layout->addWidget(filename, 1);
    layout->addSpacing(4);

    add_buttons(layout);
    add_choices(layout);
    add_values(layout);
    connect_signals();
}

void SoundRow::add_buttons(QHBoxLayout* layout) {
    auto tool = [&](const char* name, const QIcon& icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(indexed(name, row_));
        b->setIcon(icon);
        b->setAutoRaise(false);
        b->setFixedSize(22, 20);
        b->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(b);
        return b;
    };
    open = tool("cmd_open", style()->standardIcon(QStyle::SP_DirOpenIcon));
    remove = tool("cmd_delete", delete_icon());
    play = tool("cmd_play", style()->standardIcon(QStyle::SP_MediaPlay));
    seam = tool("cmd_naht", style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // Hidden but keeping its room, the mark never shifts the columns when it appears.
    keep_room(seam);
    seam->hide();
    layout->addSpacing(gap);
}

void SoundRow::add_choices(QHBoxLayout* layout) {
    modes_ = new QButtonGroup(this);
    for (int m = 0; m < 4; ++m) {
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("opt_mode%1(%2)").arg(m + 1).arg(row_));
        option->setFixedWidth(indicator_column);
        keep_room(option);
        // The button ids 0..3 are the mode numbers passed on by mode_toggled.
        modes_->addButton(option, m);
        mode[m] = option;
        layout->addWidget(option);
    }
    layout->addSpacing(gap);
    for (int k = 0; k < 7; ++k) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("chk_ausgang%1(%2)").arg(k + 1).arg(row_));
        box->setFixedWidth(indicator_column);
        ausgang[k] = box;
        layout->addWidget(box);
        // k is captured by value, so each box reports its own output number.
        connect(box, &QCheckBox::toggled, this,
                [this, k](bool on) { emit output_toggled(row_, k, on); });
    }
    layout->addSpacing(gap);
}

void SoundRow::add_values(QHBoxLayout* layout) {
    auto value = [&](const char* name, int width) {
        auto* l = new QLabel(this);
        l->setObjectName(indexed(name, row_));
        l->setFixedWidth(width);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(l);
        return l;
    };
    samplerate = value("lab_samplerate", rate_width);
    layout->addSpacing(value_gap);
    laenge = value("lab_laenge", length_width);
    layout->addSpacing(value_gap);
    loudness = value("lab_lautheit", loudness_width);
    layout->addSpacing(value_gap);
    mem = value("lab_mem", share_width);
    layout->addSpacing(value_gap);
}

void SoundRow::connect_signals() {
    connect(open, &QToolButton::clicked, this, [this] { emit open_clicked(row_); });
    connect(remove, &QToolButton::clicked, this, [this] { emit delete_clicked(row_); });
    connect(play, &QToolButton::clicked, this, [this] { emit play_clicked(row_); });
    connect(seam, &QToolButton::clicked, this, [this] { emit seam_clicked(row_); });
    connect(filename, &QLineEdit::textChanged, this,
            [this](const QString& text) { emit filename_changed(row_, text); });
    connect(filename, &QLineEdit::editingFinished, this, [this] { emit filename_edited(row_); });
    // idToggled fires for the radio that is unchecked as well; only the newly chosen mode is
    // passed on.
    connect(modes_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            emit mode_toggled(row_, id);
    });
}

void SoundRow::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when it carries at least one recording.
    if (!local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SoundRow::dragMoveEvent(QDragMoveEvent* event) {
    if (!local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SoundRow::dropEvent(QDropEvent* event) {
    const QStringList paths = local_files(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit files_dropped(row_, paths);
}

int SoundRow::heading_part_width() {
    // Eleven indicators: four modes and seven outputs. With the constants above this is 198 + 16 +
    // 208 + 16 = 438 pixels.
    return 11 * indicator_column + 2 * gap + rate_width + length_width + loudness_width +
           share_width + 4 * value_gap;
}

void SoundRow::set_label_width(int width) {
    beschreibung->setFixedWidth(width);
}

void SoundRow::set_play_modes_visible(bool visible) {
    for (auto* option : mode)
        option->setVisible(visible);
}

void SoundRow::set_mode(int m) {
    // An out-of-range mode leaves the current choice. The button group unchecks the other radios
    // and emits mode_toggled as for a click.
    if (m >= 0 && m < 4)
        mode[m]->setChecked(true);
}

void SoundRow::set_outputs(int mask) {
    // Bit k of mask sets output k; for example, mask 5 checks outputs 0 and 2. Each change emits
    // output_toggled.
    for (int k = 0; k < 7; ++k)
        ausgang[k]->setChecked((mask >> k) & 1);
}
