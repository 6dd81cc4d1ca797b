#pragma once
// The Basic-style values of clsLibraryGui::showMessage: the buttons and
// the icon added together, and the answers it returns.
#include <QtGlobal>

namespace MessageStyle {
// Buttons.
constexpr qint32 Ok = 0;
constexpr qint32 YesNo = 4;
// Icons.
constexpr qint32 Critical = 16;
constexpr qint32 Exclamation = 48;
// The usual sums.
constexpr qint32 OkCritical = Ok + Critical;
constexpr qint32 OkExclamation = Ok + Exclamation;
constexpr qint32 YesNoExclamation = YesNo + Exclamation;
// Answers.
constexpr qint32 AnswerYes = 6;
constexpr qint32 AnswerNo = 7;
} // namespace MessageStyle
