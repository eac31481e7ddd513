#pragma once

#include <QWidget>

class ConfigContext;
class CvField;
class QGridLayout;
class QLabel;

// One tab of `ts_konfig`: its frames, filled from the model and captioned from the texts.
class ConfigPage : public QWidget {
    Q_OBJECT
public:
    ConfigPage(ConfigContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {}

    // Shows the model: values, enabled and visible states.
    virtual void refresh() = 0;
    // Sets the captions from the current texts.
    virtual void retranslate() = 0;

protected:
    // A caption and its field txt_cv(cv) in the next row of a grid; returns the caption.
    QLabel* field_row(QGridLayout* grid, const QString& label_name, int cv, QWidget* parent);
    // Shows every field of the page from the model.
    void refresh_fields();

    ConfigContext& ctx_;
};
