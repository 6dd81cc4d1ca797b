#pragma once
// The Basic-style values of clsLibraryGui::showMessage: the buttons, the
// icon and the default button added together, and the answers it returns.
#include <QtGlobal>

namespace MessageStyle {
// Buttons (the low three bits).
constexpr qint32 Ok = 0;
constexpr qint32 OkCancel = 1;
constexpr qint32 AbortRetryIgnore = 2;
constexpr qint32 YesNoCancel = 3;
constexpr qint32 YesNo = 4;
constexpr qint32 RetryCancel = 5;
constexpr qint32 ButtonsMask = 7;
// Icons.
constexpr qint32 Critical = 16;
constexpr qint32 Question = 32;
constexpr qint32 Exclamation = 48;
constexpr qint32 Information = 64;
constexpr qint32 IconMask = 0x70;
// The default button: 0, 256 or 512 for the first, second or third.
constexpr qint32 DefaultButtonShift = 8;
constexpr qint32 DefaultButtonMask = 3;
// The usual sums.
constexpr qint32 OkCritical = Ok + Critical;
constexpr qint32 OkExclamation = Ok + Exclamation;
constexpr qint32 YesNoExclamation = YesNo + Exclamation;
// Answers; 0 when no box could be shown.
constexpr qint32 AnswerNone = 0;
constexpr qint32 AnswerOk = 1;
constexpr qint32 AnswerCancel = 2;
constexpr qint32 AnswerAbort = 3;
constexpr qint32 AnswerRetry = 4;
constexpr qint32 AnswerIgnore = 5;
constexpr qint32 AnswerYes = 6;
constexpr qint32 AnswerNo = 7;
} // namespace MessageStyle
