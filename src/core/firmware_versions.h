#pragma once

// The module firmware versions at which the program's behaviour changes, as the module
// reports them (130 = V1.30). Named once here; everything that branches on a version uses
// these names.
namespace firmware_versions {

// From 1.10 the begin/end command 0x08 runs on the open port (older firmware: the port is
// reopened for it), and the directory's output flag is 0x80 instead of 0x04.
inline constexpr int transfer_on_open_port = 110;
// From 1.20 the diagnostics reply is the long one.
inline constexpr int long_diagnostics = 120;
// The current firmware: the search offers the update below it, and a port fixed in the
// settings (or the CLI's image command) assumes it.
inline constexpr int current = 130;

} // namespace firmware_versions
