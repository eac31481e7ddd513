#pragma once

#include <QString>

#include <functional>

class Frontend;
class Project;
class QWidget;
class TextTable;

// The window's seamless loops and one loudness; the window refreshes and records the undo
// step in `changed`.

// Opens the loop view of `slot`; a copy it makes goes into the slot, then `changed` runs.
void open_loop_view(QWidget* parent, const TextTable& texte, Project& project, int slot,
                    std::function<void()> changed, std::function<void(const QString&)> play);

// Bearbeiten > "Lautheit angleichen": the driving sounds to one loudness through copies. True
// when slots now point at new copies; the level reached is on the status line.
bool match_driving_loudness(Project& project, Frontend& frontend, const TextTable& texte);
