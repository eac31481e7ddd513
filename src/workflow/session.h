#pragma once

#include "core/project.h"
#include "core/project_commands.h"
#include "core/project_history.h"
#include "core/settings.h"
#include "link/module_link.h"
#include "sound/flash_image.h"
#include "text/text_table.h"

class BusyState;
class Frontend;
class SerialPort;

// What one use of the tool works on: the project with its undo history and file commands,
// the settings, the texts, the link to the module, the flash image and configuration block.
// Its owner (the program's main, a CLI command) gives it the port, the front end and the busy
// state, which outlive it. The window and its pages reach this state only through here.
class Session {
public:
    Session(SerialPort& port, Frontend& frontend, BusyState& busy, const TextTable& texte = {},
            const Settings& settings = {}, LinkSetup setup = {});
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    TextTable& texte() { return texte_; }
    const TextTable& texte() const { return texte_; }
    Project& project() { return project_; }
    // Undo and redo of the project's edits; every edit of the window ends in commit().
    ProjectHistory& history() { return history_; }
    Settings& settings() { return settings_; }
    ModuleLink& link() { return link_; }
    FlashImage& flash_image() { return image_; }
    ConfigBlock& config_block() { return block_; }
    ProjectCommands& commands() { return commands_; }
    // The file dialog's name and folder, shared by every dialog the front end opens.
    FileDialogState& dialog_state() { return dialog_state_; }
    Frontend& frontend() { return frontend_; }
    BusyState& busy() { return busy_; }

private:
    Frontend& frontend_;
    BusyState& busy_;
    TextTable texte_;
    Settings settings_;
    Project project_;
    ProjectHistory history_{project_};
    FileDialogState dialog_state_;
    ProjectCommands commands_;
    ModuleLink link_;
    FlashImage image_;
    ConfigBlock block_;
};
