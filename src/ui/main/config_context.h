#pragma once

#include <QMap>
#include <functional>

class CvField;
class MainWindow;
class Project;
class QWidget;
class Session;
class TextTable;

// What every configuration page shares: the session with its project and texts, the window
// whose signals the pages follow, the field array txt_cv, and the one road by which an edit
// reaches the model.
class ConfigContext {
public:
    ConfigContext(Session& session, MainWindow& window) : session_(session), window_(window) {}

    Session& session() { return session_; }
    MainWindow& window() { return window_; }
    Project& project();
    const TextTable& texte() const;

    // Runs a control's event on the model, marks the configuration as changed, records it
    // as one undo step and shows the model again. Edits with the same non-zero
    // `merge_key` in a row (keystrokes in one field) make one step. Nothing happens while
    // the pages are being filled from the model.
    void edit(const std::function<void(Project&)>& change, int merge_key = 0);
    bool refreshing() const { return refreshing_; }

    // Fills every page from the model without marking anything.
    void refresh();
    std::function<void()> refresh_pages;

    // Creates txt_cv(cv), bound to the model and to the range check.
    CvField* make_field(int cv, QWidget* parent);
    CvField* field(int cv) const { return fields_.value(cv); }
    const QMap<int, CvField*>& fields() const { return fields_; }

private:
    void field_left(CvField* field);

    Session& session_;
    MainWindow& window_;
    QMap<int, CvField*> fields_;
    bool refreshing_ = false;
    bool checking_ = false;
};
