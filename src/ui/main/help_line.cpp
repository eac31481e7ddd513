/*
 * Builds the help-line text for a sound-row control by placing the row name between texts from the
 * table.
 */
#include "ui/main/help_line.h"

#include "text/text_table.h"

QString help_line(RowControl control, int index, const QString& label, const QString& trigger,
                  int page, const TextTable& t) {
    // The label ends in ":", so its last character is dropped, e.g. "Horn:" gives "Horn".
    const QString name = label.left(label.size() - 1);
    switch (control) {
    case RowControl::Label:
    case RowControl::FileName:
        return name + t[180] + QStringLiteral("\r\n\r\n") + trigger;
    case RowControl::Open:
        return t[page == 1 ? 181 : 182] + name + t[183];
    case RowControl::Delete:
        return t[184] + name + t[185];
    case RowControl::Play:
        return t[186] + name + t[187];
    case RowControl::Mode:
        // The mode picks a table entry by offset: mode 1 reads entry 47 and mode 4 reads entry 50.
        // An output index is written as a number after entry 51.
        return t[188] + name + t[189] + t[46 + index] + t[190];
    case RowControl::Output:
        return t[191] + t[51] + QStringLiteral(" %1").arg(index) + t[192] + name + t[193];
    case RowControl::Other:
        break;
    }
    return {};
}
