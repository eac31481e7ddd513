#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QEvent;
class QWidget;

// Holds back the user's input to one window while it lives and hands it over, in order,
// when it ends. The debugger puts the main window on hold during its exchanges, so that no
// transfer can start in the middle of one (the wait for a reply lets window events run).
class InputHold : public QObject {
public:
    explicit InputHold(QWidget* window);
    ~InputHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    QPointer<QWidget> window_;
    std::vector<Held> held_;
};
