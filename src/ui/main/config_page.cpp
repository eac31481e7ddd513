#include "ui/main/config_page.h"

#include "core/project.h"
#include "ui/main/config_context.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/config_widgets.h"

#include <QGridLayout>
#include <QLabel>

QLabel* ConfigPage::field_row(QGridLayout* grid, const QString& label_name, int cv,
                              QWidget* parent) {
    const int row = grid->rowCount();
    QLabel* label = make_label(label_name, parent);
    CvField* field = ctx_.make_field(cv, parent);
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
