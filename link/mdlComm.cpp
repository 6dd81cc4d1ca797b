#include "link/mdlComm.h"

clsComm &gComm()
{
    static clsComm instance;
    return instance;
}
