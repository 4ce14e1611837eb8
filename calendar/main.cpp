/*
 * Hands the arguments, the name "Datelet" and a maker of DateletTool to runTool.
 */
#include "DateletTool.h"
#include "ToolMain.h"

#include <memory>

int main(int argc, char **argv)
{
    return runTool(argc, argv, "Datelet", [] { return std::make_unique<DateletTool>(); });
}
