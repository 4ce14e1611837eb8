#pragma once

#include "platform/GlobalHotKey.h"

#include <memory>

// The X11 key grab on the root window, or nothing when the application does not talk to
// an X server.
std::unique_ptr<GlobalHotKey> createX11GlobalHotKey();
