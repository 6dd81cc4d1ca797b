#pragma once
// Common ground of the Simple R/W screens' tests: the wizard screens' test
// environment (a fresh private install, scripted dialogs, a stand-in owner,
// one screen hosted in an active window) with a Simple R/W settings object
// whose reference dictionary is read, and small helpers to fill list
// entries the way the editor does.
#include "screens/wizard/WizardFixture.h"

#include "model/DeviceMode.h"
#include "model/clsCommonData.h"

namespace simpletest {

using wizardtest::Env;

// Env set up in Simple R/W mode with the dictionary read. False when the
// install could not be made.
inline bool setUpSimple(Env &env)
{
    if (!env.setUp(DeviceMode::SimpleRW))
        return false;
    env.data->RefDic().makeRefDictrionary();
    env.data->RefDic().makeComboStr();
    return true;
}

// Entry e bound to device dev with a reference its model's dictionary
// knows (the n-th), as the editor leaves it.
inline void bindEntry(clsCommonData &d, clsRWData &e, qint32 dev, int n = 0)
{
    e.DevNo = dev;
    e.DevName = d.GetDeviceData(dev)->DeviceName;
    e.RefNo = transfertest::knownReference(d, dev, n);
    e.ParamName = d.RefDic().FindCatParam(e.DevName, e.RefNo).section(u',', 1, 1);
}

} // namespace simpletest
