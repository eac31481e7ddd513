/*
 * Undo history built from whole project snapshots. committed_ holds the last recorded state, undo_
 * holds older states and redo_ holds states undone, while saved_ marks the state last loaded or
 * saved. commit turns any difference from committed_ into a step. Open compounds suppress commits,
 * and undo and redo commit pending edits before moving.
 */
#include "core/project_history.h"

ProjectHistory::ProjectHistory(Project& project)
    : project_(project), committed_(project), saved_(project) {}

void ProjectHistory::reset() {
    undo_.clear();
    redo_.clear();
    committed_ = project_;
    saved_ = project_;
    merge_key_ = 0;
    compound_depth_ = 0;
    notify();
}

void ProjectHistory::mark_saved() {
    commit();
    saved_ = project_;
    notify();
}

bool ProjectHistory::commit(int merge_key) {
    if (compound_depth_ > 0)
        return false;
    if (project_.same_content(committed_))
        return false;
    // Joining keeps the older snapshot on undo_, so one undo goes back to before the first
    // keystroke.
    const bool join = merge_key != 0 && merge_key == merge_key_ && !undo_.empty();
    if (!join) {
        undo_.push_back(committed_);
        // Past 200 steps the oldest is dropped.
        if (int(undo_.size()) > max_steps)
            undo_.pop_front();
    }
    redo_.clear();
    committed_ = project_;
    merge_key_ = merge_key;
    notify();
    return true;
}

void ProjectHistory::begin_compound() {
    if (compound_depth_ == 0)
        commit();
    ++compound_depth_;
}

void ProjectHistory::end_compound() {
    if (compound_depth_ == 0)
        return;
    if (--compound_depth_ == 0) {
        // Cleared even when the commit records nothing, so later keystrokes never join a step from
        // before the compound.
        merge_key_ = 0;
        commit();
    }
}

bool ProjectHistory::can_undo() const {
    return !undo_.empty() || !project_.same_content(committed_);
}

bool ProjectHistory::undo() {
    if (compound_depth_ > 0)
        return false;
    commit();
    if (undo_.empty())
        return false;
    redo_.push_back(committed_);
    restore(undo_.back());
    undo_.pop_back();
    return true;
}

bool ProjectHistory::redo() {
    if (compound_depth_ > 0 || redo_.empty())
        return false;
    commit();
    if (redo_.empty())
        return false; // a pending change replaced the redo steps
    undo_.push_back(committed_);
    restore(redo_.back());
    redo_.pop_back();
    return true;
}

void ProjectHistory::restore(const Project& state) {
    project_.take_content(state);
    committed_ = project_;
    merge_key_ = 0;
    // Example: saving, then one edit and one undo, brings the flag back to false.
    project_.projekt_changed = !at_saved_state();
    notify();
}

void ProjectHistory::notify() {
    if (changed)
        changed();
}
