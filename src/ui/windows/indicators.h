#pragma once

#include <QColor>
#include <QWidget>

// A lamp `Shape1(i)`: a small filled circle, green when lit, grey otherwise.
class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    void set_lit(bool lit);
    bool lit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
};

// A marker `lin_prop(i)`: a short vertical blue line at an X position in twips.
class Marker : public QWidget {
    Q_OBJECT
public:
    Marker(QWidget* parent, int top_twips);
    void set_x(int x_twips);
    int x() const { return x_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int x_ = 0;
};
