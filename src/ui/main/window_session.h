#pragma once

#include "ui/main/qt_frontend.h"
#include "ui/main/window_busy_state.h"
#include "workflow/session.h"

#include <memory>

class SerialPort;

// What the window's front end gives its session; made before the Session that uses it.
class WindowSessionParts {
protected:
    explicit WindowSessionParts(SerialPort* port);
    ~WindowSessionParts();

    std::unique_ptr<SerialPort> own_port_;
    SerialPort& serial_port_;
    QtFrontend qt_frontend_;
    WindowBusyState window_busy_;
};

// The window's Session, with the window's front end and busy state and a QSerialPort unless a
// port is given. The program's main (and each test's rig) makes it before the window and hands
// it over; the window attaches its dialogs, status frame and controls while it stands.
class WindowSession : private WindowSessionParts, public Session {
public:
    explicit WindowSession(SerialPort* port = nullptr);

    QtFrontend& window_frontend() { return qt_frontend_; }
    WindowBusyState& window_busy() { return window_busy_; }
};
