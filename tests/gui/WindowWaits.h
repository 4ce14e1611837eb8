#pragma once

// How long a test waits for a window to be shown or to become active. A busy machine
// (or a new one, building its font cache the first time a window is drawn) can take
// seconds; a window that comes returns the wait at once, so the limit costs nothing.
inline constexpr int windowWaitMs = 20000;
