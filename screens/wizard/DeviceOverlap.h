#pragma once
// The overlap test of the instruments' register blocks and its question,
// shared by the per-instrument screen and the confirmation screen: both
// stop before they hand a configuration on when two blocks share a
// register, and let the user go on anyway.
#include <QtGlobal>

class clsCommonData;
class QWidget;

class DeviceOverlap
{
public:
    struct Pair {
        qint32 i = 0; // the instrument whose block is tested
        qint32 j = 0; // the other one, whose field gets the cursor
        bool found() const { return i > 0; }
    };
    // The first pair of instruments 1..DeviceCount whose blocks share a
    // register, in the order i = 1..n, j = 1..n, j <> i (closed blocks:
    // placement through placement + registers); none when no two overlap.
    static Pair firstOverlap(clsCommonData &d);
    // "Areyousuretheaddressisaduplicate", Yes and No with the exclamation
    // icon, titled "AddressCheck", over owner: true for Yes.
    static bool askGoOn(QWidget *owner);
};
