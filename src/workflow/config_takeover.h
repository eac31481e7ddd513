#pragma once

// Taking over a module's configuration into the open project, and saying what changed in the
// words of the configuration pages.

#include "sound/config_decode.h"

#include <QList>
#include <QStringList>

class Frontend;
class TextTable;

struct SettingChange {
    int cv = 0;
    int before = 0; // as its field shows it (txt_cv)
    int after = 0;
};

// The project takes over the decoded configuration (one change, so one undo step); returns
// what changed, in CV order.
QList<SettingChange> take_over_config(Project& project, const DecodedConfig& config);

// One line a change, "caption: old -> new", with the caption the configuration pages show
// (in the table's language where the numbered texts have it) and the values as shown there;
// a packed CV gives a line for each switch that changed.
QStringList describe_setting_changes(const TextTable& texte, const QList<SettingChange>& changes);

// The message after reading the configuration, the same for the window and the CLI.
void report_config_taken_over(Frontend& frontend, const TextTable& texte,
                              const QList<SettingChange>& changes);
