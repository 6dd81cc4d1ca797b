#include "model/mdlComm.h"

clsComm &gComm()
{
    static clsComm instance;
    return instance;
}
