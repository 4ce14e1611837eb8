#pragma once

#include <QtGlobal>

class Tool;

enum class StartMode {
    Plain,     // a second start says the tool is running already
    OpenPanel, // --open: the panel opens, in the copy that runs or in this one
};

// The program's entry for every tool: refuses a second copy, builds the hidden Extras
// and the panel, sets up the hot key, adds the tray icon, shows the splash, then runs
// the event loop until Exit. Returns the process's exit status. userTime is the time of
// the user's action that started the program, for opening the panel on its behalf.
int StartTool(Tool &tool, StartMode mode = StartMode::Plain, quint32 userTime = 0);
