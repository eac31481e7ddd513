#pragma once

#include <QWidget>
#include <array>

class QButtonGroup;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QHBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// One row `pic_sound(r)` of the sound page: the controls of one slot.
class SoundRow : public QWidget {
    Q_OBJECT
public:
    SoundRow(int row, QWidget* parent = nullptr);

    int row() const { return row_; }

    // Width of the columns from the play modes to the right end, which the headings head.
    static int heading_part_width();

    QLabel* beschreibung = nullptr;
    QLineEdit* filename = nullptr;
    QToolButton* open = nullptr;
    QToolButton* remove = nullptr;
    QToolButton* play = nullptr;
    // The mark of a looping slot whose seam is not clean (the reason as its tool tip); a
    // click opens the loop view.
    QToolButton* seam = nullptr;
    std::array<QRadioButton*, 4> mode{};
    std::array<QCheckBox*, 7> ausgang{};
    QLabel* samplerate = nullptr;
    QLabel* laenge = nullptr;
    QLabel* mem = nullptr;
    QLabel* loudness = nullptr; // integrated loudness

    void set_label_width(int width);
    void set_play_modes_visible(bool visible);
    void set_mode(int mode);
    void set_outputs(int mask);

signals:
    void open_clicked(int row);
    void delete_clicked(int row);
    void play_clicked(int row);
    void seam_clicked(int row);
    void filename_changed(int row, const QString& text);
    void filename_edited(int row);
    void mode_toggled(int row, int mode);              // mode 0..3 chosen
    void output_toggled(int row, int output, bool on); // output 0..6
    // Local files dragged from a file manager and dropped on the row.
    void files_dropped(int row, const QStringList& paths);

protected:
    // A drop of files is the row's, so the window's own drop (projects) never sees it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The pieces of the constructor, left to right in the row (the order of creation).
    void add_buttons(QHBoxLayout* layout); // open, delete, play and the seam mark
    void add_choices(QHBoxLayout* layout); // play modes and outputs
    void add_values(QHBoxLayout* layout);  // rate, length, loudness, share
    void connect_signals();

    int row_;
    QButtonGroup* modes_ = nullptr;
};
