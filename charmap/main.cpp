/*
 * Starts Glyphlet by giving the shared runner a factory for GlyphletTool.
 */
#include "GlyphletTool.h"
#include "ToolMain.h"

#include <memory>

int main(int argc, char **argv)
{
    return runTool(argc, argv, "Glyphlet", [] { return std::make_unique<GlyphletTool>(); });
}
