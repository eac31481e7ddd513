#pragma once

#include <QString>
#include <QVector>

class ConfigContext;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

// Small builders and fillers shared by the configuration pages. The fillers change a
// control only when it shows something else, so nothing flickers and no cursor jumps.

QGroupBox* make_frame(const char* name, QWidget* parent);
QLabel* make_label(const QString& name, QWidget* parent);
QCheckBox* make_check(const QString& name, QWidget* parent);

// An option group `name(0)`..`name(count - 1)`: the buttons by index, one exclusive group.
struct OptionGroup {
    QButtonGroup* group = nullptr;
    QVector<QRadioButton*> options;
    // Chooses `index`; an index outside the group leaves every option unchosen.
    void show(int index);
    void set_enabled(bool on);
};
OptionGroup make_options(const QString& name, int count, QWidget* parent);

void show_checked(QAbstractButton* button, bool on);
void show_index(QComboBox* list, int index);
// Replaces the items, keeping the chosen index.
void show_items(QComboBox* list, const QStringList& items);
void show_text(QAbstractButton* button, const QString& text);
void show_text(QLabel* label, const QString& text);
