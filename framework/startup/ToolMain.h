#pragma once

#include <functional>
#include <memory>

class Tool;

// main() of every tool: prepares the application (the X11 platform where an X server is
// there and the user chose none, no quitting when the last window closes), makes the
// tool and runs StartTool. Without any display to show it on, the tool says so in one
// line on standard error and returns 1; title names it there.
int runTool(int argc, char **argv, const char *title, const std::function<std::unique_ptr<Tool>()> &makeTool);
