#pragma once
// How many helper threads Qt's painting may use.
//
// The raster painter hands every fill of more than about a hundred spans
// to the global thread pool, split over as many threads as the machine has
// cores, and waits for them. An antialiased line across a progress bar or
// down a scroll bar is already such a fill: for the widgets this program
// paints, waking eight threads costs more than the fill itself (during a
// send at line speed a quarter of the program's CPU went to it). One helper
// keeps the work off the many wake-ups; nothing of this program runs on
// that pool. Call once, after the application object is made.
namespace PaintThreads {
void limit();
}
