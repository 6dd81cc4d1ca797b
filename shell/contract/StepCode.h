#pragma once
// The codes a step screen raises with ToNextPage: the number of the button
// pressed, or what happened on the screen.
#include <QtGlobal>

namespace StepCode {
constexpr qint32 Send = 1;      // go to the send step
constexpr qint32 Export = 3;    // an export was made (the main window ignores it)
constexpr qint32 Back = 6;      // the previous step
constexpr qint32 Next = 7;      // the next step
constexpr qint32 Save = 8;      // a save was made (the main window ignores it)
constexpr qint32 Exit = 10;     // end the program
constexpr qint32 ReadBack = 98; // read the configuration back from the device
constexpr qint32 FileOpened = 99; // a setting file was opened on the screen
} // namespace StepCode
