/*
 * Two window actions. One opens the loop view of a slot and stores the copy it makes in that slot.
 * The other brings all filled driving slots to one loudness through match_loudness and reports the
 * outcome through the frontend.
 */
#include "ui/main/sound_quality_actions.h"

#include "core/frontend.h"
#include "core/project.h"
#include "sound/sound_quality.h"
#include "text/text_table.h"
#include "text/texts_sound_quality.h"
#include "ui/main/loop_view.h"

#include <QLocale>

void open_loop_view(QWidget* parent, const TextTable& texte, Project& project, int slot,
                    std::function<void()> changed, std::function<void(const QString&)> play) {
    auto* view = new LoopView(texte, project, slot, parent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda holds project by reference, so the project must outlive the view. It points the
    // slot at the copy, marks the project changed and then runs changed.
    view->take_copy = [&project, slot, changed = std::move(changed)](const QString& path) {
        project.slot(slot).filename = path;
        project.projekt_changed = true;
        changed();
    };
    view->play = std::move(play);
    view->show();
}

bool match_driving_loudness(Project& project, Frontend& frontend, const TextTable& texte) {
    const MatchOutcome outcome =
        match_loudness(project, filled_driving_slots(project), std::nullopt);
    const QString title = texte(loudness_match);
    if (!outcome.failure.isEmpty()) {
        frontend.message(title, outcome.failure, MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    // A non-finite level means nothing could be measured, which is reported as information rather
    // than as an error.
    if (!std::isfinite(outcome.plan.level)) {
        frontend.message(title, texte(loudness_nothing), MsgIcon::Information, MsgButtons::Ok);
        return false;
    }
    // The level is shown with one decimal in the user's locale, together with the number of
    // changed slots. The return value is true only when at least one slot changed.
    frontend.set_status(texte(loudness_reached)
                            .arg(QLocale().toString(outcome.plan.level, 'f', 1))
                            .arg(outcome.changed.size()));
    return !outcome.changed.isEmpty();
}
