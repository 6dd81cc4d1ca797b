#pragma once
// The serial link's error numbers (frmComm::lLastErrCode). They share one
// range with the device's own error numbers (1 other error, 3 setting out of
// range, 4 command format error, 5 no connection request): the screens show
// every one of them as the language text of "Error" followed by the number.
#include <QtGlobal>

namespace LinkError {
constexpr qint32 None = 0;       // no error, or the attempt was cancelled
constexpr qint32 BlockCheck = 2; // the reply's block check is wrong
// No complete reply in time; also no reply because the port is closed,
// could not be opened or went away, or the reply was cut off.
constexpr qint32 TimeOut = 6;
} // namespace LinkError

// The device's answers in the status field of a reply to a write.
namespace DeviceStatus {
constexpr qint32 Accepted = 1;
constexpr qint32 OutOfRange = 3;     // also what the checkers report for a value out of range
constexpr qint32 FormatError = 4;    // also what the checkers report for too few fields
} // namespace DeviceStatus
