#pragma once
// A text stored in a cp932 file so that every character comes back, for the
// few values only this program reads (the command line a second copy hands
// over, the paths it remembers). cp932 lacks most of Unicode ("Café", the
// JIS wave dash 〜 U+301C), and its "?" stand-in turns such a path into
// another one.
//
// The stored form is the text itself whenever cp932 holds every character
// of it, so every value stored before reads as it did and other tools see
// plain text. Otherwise it is the mark "*utf8*" followed by the text, each
// character cp932 lacks (and "%", and a blank at either end, which the INI
// layer would trim) written as the percent-escaped bytes of its UTF-8 form:
// "Café" is stored as "*utf8*Caf%C3%A9". "*" cannot start a Windows path
// nor a switch, and a stored form is only taken as one when it decodes to
// text that needed it, so a plain value never changes on reading.
#include <QString>

class LosslessText
{
public:
    // The form to store.
    static QString encode(const QString &text);
    // The text a stored form stands for: a value that is not a valid
    // marked form comes back as it is.
    static QString decode(const QString &stored);
    // True when cp932 holds `text` as it is (no character is replaced or
    // normalised on the way there and back).
    static bool fitsCp932(const QString &text);
};
