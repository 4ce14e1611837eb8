#include "GlyphletTool.h"
#include "ToolMain.h"

#include <memory>

int main(int argc, char **argv)
{
    return runTool(argc, argv, [] { return std::make_unique<GlyphletTool>(); });
}
