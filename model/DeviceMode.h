#pragma once
// The three modes of a KV4D configuration, as the settings object, the
// setting files and the device's mode command (92) number them.
#include <QtGlobal>

namespace DeviceMode {
constexpr qint32 Normal = 0;
constexpr qint32 SimpleRW = 1;
constexpr qint32 Compatible = 2;

// True for a number that names one of the modes above.
constexpr bool isValid(qint32 mode) { return mode >= Normal && mode <= Compatible; }
} // namespace DeviceMode
