/*
 * Creates the named controls the configuration pages are built from, and fills them without
 * needless changes. Each show_ function compares the shown state first and writes only on a
 * difference, so signals such as toggled or currentIndexChanged fire only when the value really
 * changes.
 */
#include "ui/main/config_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

QGroupBox* make_frame(const char* name, QWidget* parent) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QLabel* make_label(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* make_check(const QString& name, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// Each radio button is named from `name` and its index, e.g. "mode" with count 3 gives mode(0),
// mode(1), mode(2). Its group id equals that index, so the group's checkedId() is the chosen
// index.
OptionGroup make_options(const QString& name, int count, QWidget* parent) {
    OptionGroup g;
    g.group = new QButtonGroup(parent);
    for (int i = 0; i < count; ++i) {
        auto* option = new QRadioButton(parent);
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        g.group->addButton(option, i);
        g.options.append(option);
    }
    return g;
}

void OptionGroup::show(int index) {
    if (index >= 0 && index < options.size()) {
        show_checked(options[index], true);
        return;
    }
    // An exclusive group will not uncheck its last checked button, so exclusivity is switched off
    // while all options are cleared and is switched back on afterwards.
    group->setExclusive(false);
    for (auto* option : options)
        option->setChecked(false);
    group->setExclusive(true);
}

void OptionGroup::set_enabled(bool on) {
    for (auto* option : options)
        option->setEnabled(on);
}

void show_checked(QAbstractButton* button, bool on) {
    if (button->isChecked() != on)
        button->setChecked(on);
}

void show_index(QComboBox* list, int index) {
    if (list->currentIndex() != index)
        list->setCurrentIndex(index);
}

void show_items(QComboBox* list, const QStringList& items) {
    const int index = list->currentIndex();
    for (int i = 0; i < items.size() && i < list->count(); ++i)
        list->setItemText(i, items[i]);
    // When the counts match, the texts were replaced in place and the choice is left alone.
    // Otherwise the list is rebuilt, and because clear() drops the choice, the index read before
    // is set again.
    if (list->count() != items.size()) {
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(index);
    }
}

void show_text(QAbstractButton* button, const QString& text) {
    if (button->text() != text)
        button->setText(text);
}

void show_text(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}
