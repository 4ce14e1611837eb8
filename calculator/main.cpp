/*
 * Starts the tool through runTool, giving it a factory for a new SumletTool.
 */
#include "SumletTool.h"
#include "ToolMain.h"

int main(int argc, char **argv)
{
    return runTool(argc, argv, "Sumlet", [] { return std::make_unique<SumletTool>(); });
}
