#pragma once

class Project;

// Replaces the project by a new one: empty slots with their default descriptions, every CV
// set to its default through the model's setters in the order of the new-project command
// (so the rules run as they do for the user), no file name, and both change flags cleared.
// Asking to save beforehand and refreshing the window are the caller's business.
void new_project(Project& project);
