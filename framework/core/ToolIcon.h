#pragma once

#include <QIcon>
#include <QString>

// A tool's icon from the pictures its build rendered from the SVG and compiled in as bare
// pixels, one per size (":/icons/<name>/<size>.rgba", premultiplied RGBA). A size asked
// for is drawn from the nearest rendering at or above it, scaled smoothly; no SVG
// renderer and no image decoder is loaded. Like the SVG it stands for, the icon lists no
// sizes of its own, so window icons get Qt's usual set.
QIcon toolIcon(const QString &name);
