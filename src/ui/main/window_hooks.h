#pragma once

#include <functional>

// Where the main window hands over to the secondary windows, which are built apart from it.
// A hook that is not set does nothing.
struct WindowHooks {
    // mnu_hilfe_diagnose, and F12 after setting `pruefmodus`.
    std::function<void()> open_diagnostics;
    // The hidden word in the first row's file field.
    std::function<void()> open_debugger;
    // mnu_hilfe_info.
    std::function<void()> open_about;
    // mnu_hilfe_bedienungsanleitung.
    std::function<void()> open_manual;
    // mnu_datei_firmware_laden (0), mnu_datei_sounds_laden (1), mnu_datei_tonlotse_laden (2).
    std::function<void(int page)> open_download;
    // mnu_datei_klang_depot.
    std::function<void()> open_klang_depot;
    // Shutdown: the About box, the debugger and the download window close with the program.
    std::function<void()> close_secondary_windows;
};
