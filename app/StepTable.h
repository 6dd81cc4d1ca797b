#pragma once
// Which screen serves which step of the main window, in one place for the
// program and its tests.
class frmMain;

// Puts every step screen the program has into its slots of main (the main
// window takes them over), and lets the settings object ask its questions
// through message boxes.
void putScreens(frmMain &main);
