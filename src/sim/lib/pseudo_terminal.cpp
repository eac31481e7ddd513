/*
 * Sets up a pseudo-terminal for the module. open creates and unlocks the master, opens the slave
 * itself in raw mode at 115200 baud, makes the master non-blocking and adds an inotify watch on
 * the slave's path. close undoes all of this, including a symbolic link made by link_to, and open
 * calls it first, so a reopen starts clean. take_client_events reads the watch and counts clients
 * that open and close the slave.
 */
#include "sim/lib/pseudo_terminal.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace kora8 {
namespace {

QString system_error(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

bool PseudoTerminal::open(QString* error) {
    close();
    // Each failure records the errno text under the step's name and closes whatever was opened so
    // far, so a failed open leaves every descriptor at -1.
    auto fail = [&](const char* what) {
        if (error)
            *error = system_error(what);
        close();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (grantpt(master_) != 0)
        return fail("grantpt");
    if (unlockpt(master_) != 0)
        return fail("unlockpt");
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    slave_path_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail("open slave");
    termios tio{};
    if (tcgetattr(slave_, &tio) != 0)
        return fail("tcgetattr");
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    if (tcsetattr(slave_, TCSANOW, &tio) != 0)
        return fail("tcsetattr");
    // With O_NONBLOCK, reads and writes on the master return at once instead of waiting for a
    // client.
    if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0)
        return fail("fcntl");
    // Without the watch the module still works; it only cannot tell when a client leaves.
    // Added after the module's own open of the slave, so it counts clients only.
    clients_ = 0;
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 &&
        inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
    return true;
}

void PseudoTerminal::close() {
    if (!link_path_.isEmpty()) {
        QFile::remove(link_path_);
        link_path_.clear();
    }
    // Each descriptor is set to -1 after closing, so a second close, or the destructor after a
    // close, does nothing.
    for (int* fd : {&watch_, &slave_, &master_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool PseudoTerminal::link_to(const QString& path, QString* error) {
    const QByteArray target = slave_path_.toLocal8Bit();
    const QByteArray link = path.toLocal8Bit();
    struct stat old {};
    // lstat rather than stat, so a dangling link from an earlier run is still found and replaced;
    // symlink would otherwise fail because the path exists.
    if (::lstat(link.constData(), &old) == 0) {
        if (!S_ISLNK(old.st_mode)) {
            if (error)
                *error = QStringLiteral("%1 exists and is not a symbolic link").arg(path);
            return false;
        }
        ::unlink(link.constData()); // a link left by an earlier run
    }
    if (::symlink(target.constData(), link.constData()) != 0) {
        if (error)
            *error = system_error("symlink");
        return false;
    }
    link_path_ = path;
    return true;
}

void PseudoTerminal::take_client_events(ClientEvents& events) {
    if (watch_ < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(watch_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t off = 0; off < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + off);
            if (event->mask & IN_OPEN) {
                ++clients_;
                // came_back is set only when all_left is already true, so an open counts as a
                // return only after every client has left. A close that brings the count to 0
                // resets both flags, so open, close, open, close ends as {true, false}.
                events.came_back = events.all_left;
            } else if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
                clients_ = std::max(clients_ - 1, 0);
                if (clients_ == 0)
                    events = {true, false};
            }
            off += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

void PseudoTerminal::discard_unread_output() {
    if (slave_ >= 0)
        tcflush(slave_, TCIFLUSH);
}

} // namespace kora8
