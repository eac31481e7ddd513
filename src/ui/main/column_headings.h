#pragma once

#include <QStringList>
#include <QWidget>

class SoundRow;
class TextTable;

// `pic_label_sound`: the column headings above the sound rows, turned by 90 degrees and
// standing over the columns of the first row, whatever width the translated captions give.
class ColumnHeadings : public QWidget {
    Q_OBJECT
public:
    ColumnHeadings(const SoundRow* columns, QWidget* parent = nullptr);

    // Rebuilds the headings from the current texts; the play modes only on pages 2 and 3.
    void redraw(const TextTable& texte, bool sound_page, bool play_modes);

    // The headings as drawn now, left to right (empty on the configuration tab).
    QStringList headings() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Heading {
        QString text;
        const QWidget* column;
    };
    QFont heading_font() const;

    const SoundRow* columns_;
    QList<Heading> headings_;
    int text_height_ = 0;
};
