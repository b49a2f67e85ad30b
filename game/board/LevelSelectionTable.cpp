// clang-format off
// The layout of the level selection board: the numbers 1..10 of a set's levels in
// a zig-zag column, 1 at the top. Only the size and the tile states are used.
#include "game/board/Tables.h"

const Level levelSelectionBoard =
{
vela::Size(2, 10), // Level Size
0, // Theme Index
6, // Lane Count
{
0,
1,
0,
1,
0,
1,
}, // Lane Color Indexes
{
0, 10, 
9, 0, 
0, 8, 
7, 0, 
0, 6, 
5, 0, 
0, 4, 
3, 0, 
0, 2, 
1, 0, 
}, // Tile States
{
4, 5, 
4, 5, 
3, 4, 
3, 4, 
2, 3, 
2, 3, 
1, 2, 
1, 2, 
0, 1, 
0, 1, 
}, // Tile Lane Indexes
0, // Move Count
{

}, // Moves
};
