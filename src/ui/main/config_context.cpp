/*
 * Carries every edit of the configuration pages to the model through edit. edit applies the
 * change, marks the project, tells the window, records one history step and then refills the pages
 * through refresh. While refresh runs, refreshing_ is set, so the text signals raised by filling
 * the fields do not come back as edits. When a field loses the focus, field_left checks its range
 * and may adjust the partner of a random pause.
 */
#include "ui/main/config_context.h"

#include "core/project.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/config_cv_ranges.h"
#include "ui/main/main_window.h"
#include "workflow/session.h"

Project& ConfigContext::project() {
    return session_.project();
}

const TextTable& ConfigContext::texte() const {
    return session_.texte();
}

void ConfigContext::edit(const std::function<void(Project&)>& change, int merge_key) {
    // This guard drops the textChanged signals that refresh raises through show_value.
    if (refreshing_)
        return;
    change(project());
    project().projekt_changed = true;
    window_.status_konfiguration_changed();
    // The commit comes after the change, so the step holds the new state; the CV number is the
    // merge key.
    session_.history().commit(merge_key);
    refresh();
}

void ConfigContext::refresh() {
    if (refreshing_ || !refresh_pages)
        return;
    refreshing_ = true;
    refresh_pages();
    refreshing_ = false;
}

CvField* ConfigContext::make_field(int cv, QWidget* parent) {
    auto* f = new CvField(cv, parent);
    fields_.insert(cv, f);
    // The value is read before edit runs, and the field's CV serves as merge key, so keystrokes in
    // one field merge into one step.
    QObject::connect(f, &QLineEdit::textChanged, f, [this, f] {
        const int v = f->value();
        edit([&](Project& p) { p.set_txt_cv(f->cv(), v); }, f->cv());
    });
    QObject::connect(f, &CvField::left, f, [this](CvField* left) { field_left(left); });
    return f;
}

void ConfigContext::field_left(CvField* f) {
    // Sealing ends the merge, so typing into the same field again starts a new undo step.
    session_.history().seal();
    // Giving the focus back to a failing field makes the next field lose it at once: that
    // field was never entered, so it is not checked.
    if (checking_)
        return;
    const int value = f->value();
    if (const auto range = cv_range(f->cv()); range && (value < range->min || value > range->max)) {
        // checking_ stays set through the message box and setFocus, whose focus changes would
        // otherwise run this check again.
        checking_ = true;
        session_.frontend().message(texte()[331], cv_range_message(texte(), *range),
                                    MsgIcon::Critical);
        f->setFocus(Qt::OtherFocusReason);
        checking_ = false;
        return;
    }
    const int partner = zufall_pause_partner(f->cv());
    if (is_zufall_pause(f->cv()) && field(partner)) {
        if (const auto v = zufall_pause_partner_value(f->cv(), value, field(partner)->value()))
            field(partner)->setText(QString::number(*v));
    }
}
