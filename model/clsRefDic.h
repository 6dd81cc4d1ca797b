#pragma once
// The reference dictionary behind the Simple R/W lists: for every
// instrument model, its parameters by category with their reference
// numbers, the reverse map from a reference number back to category and
// parameter, and the Tab-joined texts the list editor's choice cells show.
//
// It is read from every file below the per-user data folder & "/Data_ref/"
// (files of a folder first, then its sub-folders, each sorted by name
// without regard to case). The device key of a file is its name without
// folder and extension, which matches the DeviceName of an instrument slot
// ("01_VC31"). Each line is "category,parameter,reference number", cp932,
// split at every "," without quoting. The root's Version.txt is read like
// any other file and so yields a device "Version".
//
// Every map keeps the order of first appearance and compares its keys
// without regard to letter case; the first occurrence of a key wins.
#include "NoCaseMap.h"

#include <QString>
#include <QStringList>

class clsRefDic
{
public:
    // device -> category -> parameter -> reference number (as written)
    NoCaseMap<NoCaseMap<NoCaseMap<QString>>> DeviceDic;
    // devices in reading order
    NoCaseSet DeviceList;
    // device -> categories in first-seen order
    NoCaseMap<NoCaseSet> CatList;
    // device -> category -> parameters in first-seen order
    NoCaseMap<NoCaseMap<NoCaseSet>> ParamList;
    // device -> reference number -> category & "," & parameter & ","
    // The reference keys are decimal text without leading zeros or blanks
    // (RefKey), so "030101" and "30101" are one reference.
    NoCaseMap<NoCaseMap<QString>> RefToCatParam;
    // all devices joined by Tab
    QString DeviceComboStr;
    // device -> its categories joined by Tab
    NoCaseMap<QString> CatComboStr;
    // device -> category -> its parameters joined by Tab
    NoCaseMap<NoCaseMap<QString>> ParamComboStr;

    // Builds the maps from the dictionary files. Lines are added to what is
    // there; it is meant to run once, at start-up. A missing folder, an
    // unreadable file or a short line adds nothing for what it lacks; a line
    // with one field makes a category without parameters, one with two a
    // parameter without a reference number. Lets pending events run after
    // every line.
    void makeRefDictrionary();
    // Builds the three combo texts from the maps; meant to run once, right
    // after makeRefDictrionary. DeviceComboStr is appended to, the keyed
    // texts keep their first values. Lets pending events run after every
    // category joined.
    void makeComboStr();

    // The reverse map's entry for a reference number of a device, given as
    // text in any form ToLong reads ("30101", "030101", " 30101"); "" when
    // the device or the reference is not in the dictionary.
    QString FindCatParam(const QString &sDevice, const QString &sRefNo) const;
    // The key the reverse map keeps a reference under: its decimal text
    // when sRefNo is a whole number, otherwise sRefNo unchanged.
    static QString RefKey(const QString &sRefNo);

private:
    void addLine(const QString &device, const QStringList &f);
};
