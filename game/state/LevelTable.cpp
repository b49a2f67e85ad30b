// clang-format off
// The sixty levels. Written by `levels table`; change the levels with the level
// tools, not by hand. Each record is in the editor's export text form.
#include "game/state/Tables.h"

const Level levelTable[kLevelCount] = {
// Level 0
{
vela::Size(1, 3), // Level Size
0, // Theme Index
2, // Lane Count
{
0,
1,
}, // Lane Color Indexes
{
1, 
1, 
0, 
}, // Tile States
{
1, 
0, 
0, 
}, // Tile Lane Indexes
2, // Move Count
{
1, 0, 
}, // Moves
},
// Level 1
{
vela::Size(2, 4), // Level Size
2, // Theme Index
2, // Lane Count
{
0,
1,
}, // Lane Color Indexes
{
-1, 2, 
0, 1, 
-1, 1, 
-1, -1, 
}, // Tile States
{
0, 0, 
0, 1, 
0, 1, 
0, 0, 
}, // Tile Lane Indexes
4, // Move Count
{
1, 3, 5, 2, 
}, // Moves
},
// Level 2
{
vela::Size(2, 4), // Level Size
1, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 3
{
vela::Size(2, 3), // Level Size
3, // Theme Index
2, // Lane Count
{
1,
0,
}, // Lane Color Indexes
{
2, 1, 
1, -1, 
-1, 0, 
}, // Tile States
{
0, 0, 
0, 2, 
0, 0, 
}, // Tile Lane Indexes
4, // Move Count
{
2, 0, 2, 1, 
}, // Moves
},
// Level 4
{
vela::Size(3, 7), // Level Size
8, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 5
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 6
{
vela::Size(2, 4), // Level Size
5, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 7
{
vela::Size(3, 7), // Level Size
11, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 8
{
vela::Size(3, 7), // Level Size
9, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 9
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 10
{
vela::Size(2, 4), // Level Size
2, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 11
{
vela::Size(3, 7), // Level Size
9, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 12
{
vela::Size(3, 7), // Level Size
13, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 13
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 14
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 15
{
vela::Size(2, 4), // Level Size
1, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 16
{
vela::Size(2, 4), // Level Size
4, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 17
{
vela::Size(2, 4), // Level Size
1, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 18
{
vela::Size(3, 7), // Level Size
7, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 19
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 20
{
vela::Size(3, 7), // Level Size
7, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 21
{
vela::Size(3, 7), // Level Size
7, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 22
{
vela::Size(3, 7), // Level Size
10, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 23
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 24
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 25
{
vela::Size(2, 4), // Level Size
3, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 26
{
vela::Size(2, 4), // Level Size
1, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 27
{
vela::Size(3, 7), // Level Size
7, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 28
{
vela::Size(2, 4), // Level Size
0, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 29
{
vela::Size(3, 7), // Level Size
13, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 30
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 31
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 32
{
vela::Size(3, 7), // Level Size
9, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 33
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 34
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 35
{
vela::Size(2, 4), // Level Size
0, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 36
{
vela::Size(3, 7), // Level Size
11, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 37
{
vela::Size(3, 7), // Level Size
7, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 38
{
vela::Size(2, 4), // Level Size
4, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 39
{
vela::Size(3, 7), // Level Size
11, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 40
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 41
{
vela::Size(2, 4), // Level Size
3, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 42
{
vela::Size(3, 7), // Level Size
9, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 43
{
vela::Size(2, 4), // Level Size
1, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 44
{
vela::Size(2, 4), // Level Size
5, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 45
{
vela::Size(2, 4), // Level Size
0, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 46
{
vela::Size(2, 4), // Level Size
0, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 47
{
vela::Size(2, 4), // Level Size
0, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 48
{
vela::Size(3, 7), // Level Size
10, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 49
{
vela::Size(3, 7), // Level Size
8, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 50
{
vela::Size(2, 4), // Level Size
0, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 51
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 52
{
vela::Size(3, 7), // Level Size
10, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 53
{
vela::Size(2, 4), // Level Size
3, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 54
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 55
{
vela::Size(3, 7), // Level Size
11, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 56
{
vela::Size(2, 4), // Level Size
0, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 57
{
vela::Size(3, 7), // Level Size
8, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
// Level 58
{
vela::Size(2, 4), // Level Size
3, // Theme Index
3, // Lane Count
{
0,
1,
1,
}, // Lane Color Indexes
{
-1, 0, 
1, -1, 
1, 2, 
1, -1, 
}, // Tile States
{
1, 2, 
2, 2, 
0, 0, 
1, 1, 
}, // Tile Lane Indexes
5, // Move Count
{
2, 5, 6, 4, 2, 
}, // Moves
},
// Level 59
{
vela::Size(3, 7), // Level Size
11, // Theme Index
5, // Lane Count
{
1,
0,
2,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 2, 
1, 2, 0, 
-1, 3, 3, 
-1, 3, -1, 
-1, 3, 3, 
4, 3, 3, 
-1, 2, 2, 
}, // Tile States
{
2, 4, 3, 
3, 4, 4, 
1, 3, 2, 
2, 2, 4, 
0, 0, 2, 
2, 1, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
36, // Move Count
{
2, 4, 8, 10, 13, 15, 19, 16, 14, 17, 20, 16, 13, 10, 7, 4, 1, 3, 7, 10, 14, 16, 19, 15, 13, 10, 8, 5, 2, 4, 7, 10, 14, 17, 20, 16, 
}, // Moves
},
};
