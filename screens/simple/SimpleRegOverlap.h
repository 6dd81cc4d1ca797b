#pragma once
// The register overlap test of a Simple R/W configuration: every
// instrument's block against every other one, the read-list and the
// write-list areas against each instrument, and the two list areas against
// each other. Blocks are closed ranges of the registers actually used: an
// instrument takes its placement through placement + data registers; a list
// takes start .. start + n - 1, n being the number of its last entry in use
// (entries not in use below it still take their register; a list with none
// in use takes none, wherever it starts, also in the list-against-list test).
//
// The test stops at the first shared register, in this order: for each
// instrument i, first the other instruments j, then the read list, then the
// write list; the lists against each other last. It writes its progress to
// the program log.
#include <QtGlobal>

class clsCommonData;

struct SimpleRegOverlap
{
    enum class Grid { None, Instruments, List };

    bool found = false;
    // Where the confirmation screen points: the grid, the row in it (the
    // other instrument j, or row 1 of a list) and the tab (1 common, 2 read,
    // 3 write).
    Grid grid = Grid::None;
    qint32 row = 0;
    qint32 tab = 0;

    static SimpleRegOverlap find(clsCommonData &d);
};
