#include "NoCaseMap.h"

QString noCaseKey(const QString &sKey)
{
    return sKey.toCaseFolded();
}
