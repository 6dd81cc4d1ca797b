#pragma once
// A private home for one test, with the program's globals and the shared
// utility object started afresh, and both left fresh again when it goes so
// the next test starts from the same ground.
#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "support/TempHome.h"

class FreshLibrary
{
public:
    FreshLibrary()
    {
        resetGlobals();
        gLib().Initialize();
    }
    ~FreshLibrary()
    {
        gLib().Initialize();
        resetGlobals();
    }
    FreshLibrary(const FreshLibrary &) = delete;
    FreshLibrary &operator=(const FreshLibrary &) = delete;

    const TempHome &home() const { return m_home; }

private:
    TempHome m_home; // made before the globals are reset, gone after
};
