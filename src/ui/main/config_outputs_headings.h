#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>

class QFrame;
class QLabel;
class TextTable;

// `pic_label_ausgaenge`: the column headings of the outputs table, turned by 90 degrees and
// standing over the option columns, with the channel-3 mode indicator `shp_ekmfa` and
// `lab_ekmfa` over the first columns.
class ConfigOutputsHeadings : public QWidget {
    Q_OBJECT
public:
    // `columns`: the options of the first row, left to right.
    ConfigOutputsHeadings(QVector<QWidget*> columns, QWidget* parent = nullptr);

    // Rebuilds the headings from the texts; the indicator follows the channel-3 mode
    // (0 normal: hidden, 1 "EKMFA", 2 "Nautic").
    void redraw(const TextTable& texte, int prop3);
    QStringList headings() const { return headings_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont heading_font() const;
    void place_indicator();

    QVector<QWidget*> columns_;
    QStringList headings_;
    QFrame* shp_ekmfa_;
    QLabel* lab_ekmfa_;
    int text_height_ = 0;
};
