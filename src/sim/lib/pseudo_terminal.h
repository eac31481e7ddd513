#pragma once

#include <QString>

namespace kora8 {

// The module's end of a pseudo-terminal. The slave side is held open too (in raw mode), so
// that a client's reads never fail for lack of a peer while nobody else has it open; and
// opens and closes of the slave by clients are watched, so the module can forget what a
// client that went away left behind.
class PseudoTerminal {
public:
    // What the watch saw of the clients, in order.
    struct ClientEvents {
        bool all_left = false;  // the last client closed the slave
        bool came_back = false; // and a client opened it again after that
    };

    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() { close(); }

    bool open(QString* error = nullptr);
    void close();
    bool is_open() const { return master_ >= 0; }

    int master() const { return master_; }
    int slave() const { return slave_; }
    int watch() const { return watch_; } // inotify descriptor; -1 when unavailable
    const QString& slave_path() const { return slave_path_; }

    // Makes `path` a symbolic link to the slave (replacing an old link); removed on close.
    bool link_to(const QString& path, QString* error = nullptr);

    // Adds the pending watch events to `events`.
    void take_client_events(ClientEvents& events);

    // Discards what was sent to the slave but not yet read by a client.
    void discard_unread_output();

private:
    int master_ = -1;
    int slave_ = -1;
    int watch_ = -1;
    int clients_ = 0; // clients that have the slave open
    QString slave_path_;
    QString link_path_;
};

} // namespace kora8
