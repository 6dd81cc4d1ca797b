#pragma once
// The PLC makers a configuration names (clsCommonData::PLC), as the
// settings object, the setting files and the device's mode command number
// them.
#include <QtGlobal>

namespace PlcMaker {
constexpr qint32 Mitsubishi = 0; // the only maker with "W" registers and the "@"/"*" titles
constexpr qint32 Omron = 1;
constexpr qint32 Keyence = 2;
} // namespace PlcMaker
