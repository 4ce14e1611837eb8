#pragma once

#include <functional>
#include <memory>

class Tool;

// main() of every tool: prepares the application (the X11 platform where an X server is
// there and the user chose none, no quitting when the last window closes), makes the
// tool and runs StartTool.
int runTool(int argc, char **argv, const std::function<std::unique_ptr<Tool>()> &makeTool);
