/*
 * Helpers shared by the configuration pages: adding a labelled CV field to a grid, and showing the
 * page's own fields from the model.
 */
#include "ui/main/config_page.h"

#include "core/project.h"
#include "ui/main/config_context.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/config_widgets.h"

#include <QGridLayout>
#include <QLabel>

QLabel* ConfigPage::field_row(QGridLayout* grid, const QString& label_name, int cv,
                              QWidget* parent) {
    // An empty QGridLayout reports one row: start at row 0 then, or a later row collides.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    QLabel* label = make_label(label_name, parent);
    CvField* field = ctx_.make_field(cv, parent);
    // The buddy makes the label's mnemonic move the focus into the field.
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, Qt::AlignLeft);
    return label;
}

void ConfigPage::refresh_fields() {
    const auto& fields = ctx_.fields();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (isAncestorOf(it.value()))
            it.value()->show_value(ctx_.project().txt_cv(it.key()));
}
