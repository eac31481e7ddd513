#pragma once

// The module firmware versions at which the program's behaviour changes, as the module
// reports them (130 = V1.30). Named once here; everything that branches on a version uses
// these names.
namespace firmware_versions {

// From 1.10 the begin/end command 0x08 runs on the open port (older firmware: the port is
// reopened for it), and the directory's output flag is 0x80 instead of 0x04.
inline constexpr int transfer_on_open_port = 110;
// From 1.10, too, a directory entry marks 22,050 Hz with 0x80 instead of 0x04.
inline constexpr int directory_rate_flag_0x80 = transfer_on_open_port;
// From 1.20 the diagnostics reply is the long one.
inline constexpr int long_diagnostics = 120;
// The current firmware: the search offers the update below it, and a port fixed in the
// settings (or the CLI's image command) assumes it.
inline constexpr int current = 130;

// A project file names the firmware it was written for ("KORA-8 V1.23"); reading an older one
// fills in what that firmware did not have yet:
// the output functions, the mode boxes of CV100/CV101 and the play modes of slots 16 to 29;
inline constexpr int project_outputs = 110;
// the Nautic settings, the neutral position and CV220/CV221;
inline constexpr int project_nautic = 120;
// light flicker and the volume boost at full throttle;
inline constexpr int project_flicker = 123;
// the gears, the step chart's CVs 226 to 254 and the gear sounds.
inline constexpr int project_gears = 130;

} // namespace firmware_versions
