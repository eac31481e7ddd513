/*
 * Builds the window's session, owning a QtSerialPort only when the caller passes no port.
 */
#include "ui/main/window_session.h"

#include "link/qt_serial_port.h"

namespace {

std::unique_ptr<SerialPort> port_unless(SerialPort* given) {
    return given ? nullptr : std::make_unique<QtSerialPort>();
}

} // namespace

WindowSessionParts::WindowSessionParts(SerialPort* port)
    : own_port_(port_unless(port)), serial_port_(port ? *port : *own_port_) {}

WindowSessionParts::~WindowSessionParts() = default;

// The parts base is listed first, so the port, front end and busy state exist before Session takes
// references to them.
WindowSession::WindowSession(SerialPort* port)
    : WindowSessionParts(port), Session(serial_port_, qt_frontend_, window_busy_) {}
