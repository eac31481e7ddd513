#pragma once

#include "core/project.h"

#include <deque>
#include <functional>

// Undo and redo of the project's edits. It keeps whole copies of the project's content, so
// a restored state carries the results of the rules that tie CVs together exactly as they
// stood, and no edit needs its own inverse.
//
// Front ends change the project as before and then call commit() at the end of each user
// action: whatever differs from the last committed state becomes one step. A change made
// of several CV writes (a chart drag, values read from the module) goes between
// begin_compound() and end_compound() and becomes one step, also when nested.
class ProjectHistory {
public:
    static constexpr int max_steps = 200;

    explicit ProjectHistory(Project& project);

    // A new or opened project: no steps, and the current state counts as saved.
    void reset();
    // The project was written: the current state counts as saved.
    void mark_saved();

    // Records what changed since the last commit as one step. Consecutive commits with the
    // same non-zero `merge_key` (the keystrokes in one field) join into one step until
    // seal() or any other commit. Returns true when a step was recorded or grown.
    bool commit(int merge_key = 0);
    // Ends the joining of keystrokes: the next commit starts a new step.
    void seal() { merge_key_ = 0; }

    void begin_compound();
    void end_compound();

    bool can_undo() const;
    bool can_redo() const { return !redo_.empty(); }
    // Pending changes are committed first. Return false when there is nothing to undo/redo.
    bool undo();
    bool redo();

    // True while the project's content equals the state last saved or loaded.
    bool at_saved_state() const { return project_.same_content(saved_); }

    // Runs after every recorded step, undo and redo (the window refreshes its controls).
    std::function<void()> changed;

private:
    void restore(const Project& state);
    void notify();

    Project& project_;
    Project committed_;
    Project saved_;
    std::deque<Project> undo_;
    std::deque<Project> redo_;
    int merge_key_ = 0;
    int compound_depth_ = 0;
};
