#pragma once

class Tool;

// The program's entry for every tool: refuses a second copy, builds the hidden Extras
// and the panel, sets up the hot key, adds the tray icon, shows the splash, then runs
// the event loop until Exit. Returns the process's exit status.
int StartTool(Tool &tool);
