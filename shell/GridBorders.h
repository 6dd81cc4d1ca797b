#pragma once
// Black border lines on the cells of a read-only SpreadGrid, as the
// register-map views draw them to group registers and areas: a solid
// outline around a block of cells, and a solid or dotted line under a row.
// The lines are kept per cell (which of its edges carry one) and painted
// over the grid's own light grid lines by a delegate that install() puts on
// the grid; the grid then opens no editors.
class SpreadGrid;

class GridBorders
{
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, DottedBottom = 16 };

    // Paints the lines of this grid from now on.
    static void install(SpreadGrid *grid);
    // A solid outline around columns c1..c2 x rows r1..r2 (cut to the
    // grid's cells).
    static void outline(SpreadGrid &grid, int c1, int r1, int c2, int r2);
    // A line under row `row` across columns c1..c2; dotted or solid.
    static void lineUnder(SpreadGrid &grid, int c1, int c2, int row, bool dotted);
    // The edges of cell (col, row) that carry a line (Edge flags; 0 for a
    // cell outside the grid).
    static int edges(const SpreadGrid &grid, int col, int row);
};
