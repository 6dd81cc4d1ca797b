#pragma once
// The program-wide frame helper the serial link uses.
#include "model/clsComm.h"

// Created on first use and kept for the whole run; never null. The
// program owns it; callers only borrow it.
clsComm &gComm();
