#pragma once

#include "sound/sound_quality.h"
#include "ui/main/help_line.h"
#include "ui/main/sound_page_rows.h"

#include <QWidget>
#include <array>
#include <optional>

class ColumnHeadings;
class Project;
class QLabel;
class QLocale;
class QScrollBar;
class SoundRow;
class TextTable;

// `pic_sounds`: the page of 16 slot rows shared by the four sound tabs, with the help line
// `lab_ausgeloest`, the project folder, the column headings and page 1's scroll bar.
class SoundPage : public QWidget {
    Q_OBJECT
public:
    SoundPage(const TextTable& texte, QWidget* parent = nullptr);

    SoundRow* row(int r) const { return rows_[r]; }
    QScrollBar* scroll() const { return scroll_; }
    ColumnHeadings* headings() const { return headings_; }
    QLabel* ausgeloest() const { return ausgeloest_; }
    QLabel* projekt() const { return projekt_; }

    // Page fill of tab `page` (1..4) from the project; the rows' own events see filling().
    void fill(int page, const Project& project);
    bool filling() const { return filling_; }
    int page() const { return page_; }
    const PageRows& rows() const { return rows_shown_; }

    // Shows the project folder behind "Projektordner:".
    void set_projektordner(const QString& folder);

    // The height the page may take without scrolling: page 1 then shows as many of its rows
    // as fit (at least PageRows::least_rows). Emits rows_room_changed when that number changes.
    void set_available_height(int height);
    int rows_room() const { return room_; }

    // Captions of the current language: Label5, tool tips, the width of the label column.
    void retranslate();

    // The help line for a control of row r (also what moving the mouse over it shows).
    QString help_for(RowControl control, int row, int index) const;

signals:
    void scrolled();
    void rows_room_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pieces of the constructor, in the order of creation.
    void build_texts(); // the help line, "Projektordner:" and the folder
    void build_scroll();
    void lay_out();
    void watch_rows(); // every row control reports the pointer for the help line
    void watch(QWidget* w, RowControl control, int row, int index);
    // The help line for whatever row control lies under the pointer at `global`; empty
    // when none does.
    void show_help_at(QPoint global);
    // The loudness column and the seam mark of `row`, showing `slot`.
    void show_quality(SoundRow* row, const Project& project, int slot, const QLocale& locale);

    const TextTable& texte_;
    std::array<SoundRow*, PageRows::row_count> rows_{};
    QScrollBar* scroll_ = nullptr;
    ColumnHeadings* headings_ = nullptr;
    QLabel* ausgeloest_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* projekt_ = nullptr;
    QLayout* top_ = nullptr;
    PageRows rows_shown_;
    int room_ = PageRows::least_rows;
    int page_ = 1;
    bool filling_ = false;
    std::optional<QPoint> pointer_; // last pointer position over the page
    QualityCache quality_;          // loudness and seams of the recordings shown
};
