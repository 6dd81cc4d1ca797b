#pragma once
// The designed texts of windows and screens are written in the sources as
// UTF-8 literals (mostly Japanese); u8() makes a QString of one. The
// language file replaces most of them when the window is translated.
#include <QString>

inline QString u8(const char *s) { return QString::fromUtf8(s); }
