#pragma once

class Project;

// Replaces the project by a new one: empty slots with their default descriptions, every CV
// set to its default through the model's setters in the order of the new-project command
// (so the rules run as they do for the user), no file name, and both change flags cleared.
// Asking to save beforehand and refreshing the window are the caller's business.
void new_project(Project& project);

// Pieces of the defaults that converting an older project file applies again.
// Outputs 1 and 2 "statisch", outputs 3 to 7 functions 3 to 7.
void set_default_outputs(Project& project);
// Multi-switch entries 0 to `last_entry` as a new project assigns them (list indices 22,
// 12 to 18, 0 to 7, then 25).
void set_default_nautic_entries(Project& project, int last_entry);
// CV210 to CV217, the manual multi-switch values.
void set_default_nautic_manual(Project& project);
