#pragma once

#include <QString>

// The texts the About box and the splash share.
QString InfoText();
// "1.0": the program's major and minor version.
QString versionNumber();
// "Version 1.0".
QString versionLine();
// The copyright text of the program's version information.
QString copyrightText();
