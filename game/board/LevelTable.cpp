// clang-format off
// The sixty levels, written by `levels table`: change them with the level tools
// (tools/levels/plan.txt), not by hand. Each record is in the editor's export text.
#include "game/board/Tables.h"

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
vela::Size(2, 4), // Level Size
8, // Theme Index
3, // Lane Count
{
1,
0,
0,
}, // Lane Color Indexes
{
2, 1, 
1, -1, 
0, 1, 
1, -1, 
}, // Tile States
{
1, 1, 
1, 0, 
0, 0, 
0, 0, 
}, // Tile Lane Indexes
6, // Move Count
{
6, 5, 2, 0, 2, 1, 
}, // Moves
},
// Level 5
{
vela::Size(1, 6), // Level Size
6, // Theme Index
3, // Lane Count
{
1,
1,
0,
}, // Lane Color Indexes
{
2, 
2, 
1, 
1, 
1, 
0, 
}, // Tile States
{
2, 
2, 
1, 
0, 
0, 
0, 
}, // Tile Lane Indexes
7, // Move Count
{
4, 3, 2, 1, 0, 1, 2, 
}, // Moves
},
// Level 6
{
vela::Size(2, 3), // Level Size
5, // Theme Index
3, // Lane Count
{
1,
0,
1,
}, // Lane Color Indexes
{
-1, 2, 
1, 0, 
2, 1, 
}, // Tile States
{
0, 1, 
2, 2, 
0, 1, 
}, // Tile Lane Indexes
6, // Move Count
{
1, 2, 4, 2, 5, 3, 
}, // Moves
},
// Level 7
{
vela::Size(3, 3), // Level Size
11, // Theme Index
3, // Lane Count
{
1,
0,
0,
}, // Lane Color Indexes
{
1, 1, -1, 
1, 1, 2, 
-1, -1, 0, 
}, // Tile States
{
0, 1, 0, 
1, 1, 2, 
0, 0, 1, 
}, // Tile Lane Indexes
6, // Move Count
{
5, 8, 4, 1, 3, 0, 
}, // Moves
},
// Level 8
{
vela::Size(2, 5), // Level Size
9, // Theme Index
3, // Lane Count
{
0,
1,
2,
}, // Lane Color Indexes
{
-1, 2, 
0, 1, 
1, 1, 
-1, 2, 
-1, 2, 
}, // Tile States
{
0, 1, 
1, 2, 
1, 2, 
0, 1, 
0, 0, 
}, // Tile Lane Indexes
9, // Move Count
{
1, 3, 5, 7, 9, 7, 5, 2, 4, 
}, // Moves
},
// Level 9
{
vela::Size(3, 4), // Level Size
6, // Theme Index
4, // Lane Count
{
1,
0,
1,
0,
}, // Lane Color Indexes
{
1, -1, 1, 
1, 1, 1, 
2, 1, 0, 
-1, -1, 2, 
}, // Tile States
{
1, 0, 3, 
1, 3, 2, 
0, 2, 2, 
0, 0, 2, 
}, // Tile Lane Indexes
10, // Move Count
{
11, 8, 5, 2, 4, 7, 3, 6, 3, 0, 
}, // Moves
},
// Level 10
{
vela::Size(2, 5), // Level Size
4, // Theme Index
3, // Lane Count
{
0,
0,
1,
}, // Lane Color Indexes
{
2, 1, 
1, 1, 
2, 1, 
1, 0, 
-1, 1, 
}, // Tile States
{
1, 1, 
0, 2, 
1, 2, 
0, 1, 
0, 1, 
}, // Tile Lane Indexes
10, // Move Count
{
9, 6, 4, 2, 0, 2, 1, 3, 5, 6, 
}, // Moves
},
// Level 11
{
vela::Size(3, 4), // Level Size
7, // Theme Index
4, // Lane Count
{
0,
1,
0,
1,
}, // Lane Color Indexes
{
2, 0, -1, 
1, 1, 1, 
2, 1, 1, 
-1, -1, 2, 
}, // Tile States
{
1, 2, 0, 
2, 1, 2, 
0, 1, 2, 
0, 0, 2, 
}, // Tile Lane Indexes
11, // Move Count
{
3, 6, 3, 0, 3, 7, 4, 8, 11, 8, 5, 
}, // Moves
},
// Level 12
{
vela::Size(2, 6), // Level Size
1, // Theme Index
4, // Lane Count
{
0,
0,
1,
1,
}, // Lane Color Indexes
{
-1, 2, 
-1, 0, 
2, 1, 
1, -1, 
3, 1, 
1, 1, 
}, // Tile States
{
0, 3, 
0, 3, 
1, 3, 
2, 0, 
1, 0, 
0, 1, 
}, // Tile Lane Indexes
12, // Move Count
{
1, 3, 5, 6, 8, 10, 9, 6, 4, 6, 9, 11, 
}, // Moves
},
// Level 13
{
vela::Size(3, 3), // Level Size
12, // Theme Index
3, // Lane Count
{
0,
1,
2,
}, // Lane Color Indexes
{
-1, 1, 1, 
1, 1, 1, 
-1, 2, 0, 
}, // Tile States
{
0, 0, 1, 
0, 1, 2, 
0, 1, 1, 
}, // Tile Lane Indexes
7, // Move Count
{
4, 7, 3, 1, 4, 2, 5, 
}, // Moves
},
// Level 14
{
vela::Size(3, 5), // Level Size
0, // Theme Index
4, // Lane Count
{
0,
1,
0,
1,
}, // Lane Color Indexes
{
1, 2, 2, 
1, -1, 2, 
-1, 1, 2, 
1, 2, -1, 
-1, 0, -1, 
}, // Tile States
{
1, 2, 3, 
1, 0, 3, 
0, 0, 2, 
0, 1, 0, 
0, 0, 0, 
}, // Tile Lane Indexes
14, // Move Count
{
10, 8, 5, 2, 5, 8, 10, 13, 9, 7, 3, 1, 3, 0, 
}, // Moves
},
// Level 15
{
vela::Size(2, 7), // Level Size
9, // Theme Index
4, // Lane Count
{
2,
2,
1,
0,
}, // Lane Color Indexes
{
2, 2, 
1, -1, 
2, 1, 
0, 1, 
1, 1, 
-1, 2, 
-1, 2, 
}, // Tile States
{
2, 3, 
1, 0, 
1, 2, 
1, 2, 
1, 2, 
0, 1, 
0, 0, 
}, // Tile Lane Indexes
15, // Move Count
{
4, 2, 1, 2, 0, 2, 5, 7, 9, 11, 13, 11, 9, 6, 8, 
}, // Moves
},
// Level 16
{
vela::Size(3, 5), // Level Size
3, // Theme Index
5, // Lane Count
{
1,
0,
0,
0,
1,
}, // Lane Color Indexes
{
1, -1, 1, 
1, 2, 1, 
-1, 2, 1, 
2, 1, 1, 
2, 0, 1, 
}, // Tile States
{
2, 0, 3, 
2, 1, 4, 
0, 1, 4, 
2, 2, 3, 
0, 1, 3, 
}, // Tile Lane Indexes
16, // Move Count
{
9, 7, 4, 2, 5, 8, 11, 14, 10, 13, 9, 12, 9, 7, 3, 0, 
}, // Moves
},
// Level 17
{
vela::Size(2, 6), // Level Size
13, // Theme Index
4, // Lane Count
{
1,
0,
0,
1,
}, // Lane Color Indexes
{
2, -1, 
2, 0, 
2, 1, 
-1, 1, 
-1, 1, 
2, 1, 
}, // Tile States
{
2, 0, 
2, 3, 
1, 3, 
0, 2, 
0, 2, 
0, 1, 
}, // Tile Lane Indexes
12, // Move Count
{
5, 2, 0, 2, 4, 2, 5, 7, 9, 10, 9, 11, 
}, // Moves
},
// Level 18
{
vela::Size(3, 6), // Level Size
5, // Theme Index
4, // Lane Count
{
0,
0,
1,
1,
}, // Lane Color Indexes
{
2, 1, -1, 
1, 1, -1, 
-1, 1, 1, 
1, 1, 1, 
1, 0, 3, 
2, -1, 2, 
}, // Tile States
{
2, 2, 0, 
2, 3, 0, 
0, 2, 3, 
0, 1, 3, 
0, 1, 3, 
1, 0, 2, 
}, // Tile Lane Indexes
18, // Move Count
{
15, 12, 9, 13, 10, 14, 17, 14, 10, 7, 3, 0, 3, 1, 4, 8, 11, 14, 
}, // Moves
},
// Level 19
{
vela::Size(2, 8), // Level Size
10, // Theme Index
5, // Lane Count
{
0,
1,
0,
2,
2,
}, // Lane Color Indexes
{
-1, 2, 
2, 3, 
1, 0, 
1, -1, 
-1, 1, 
2, 2, 
2, 2, 
1, -1, 
}, // Tile States
{
0, 3, 
4, 4, 
3, 3, 
2, 0, 
0, 2, 
0, 1, 
1, 2, 
0, 0, 
}, // Tile Lane Indexes
19, // Move Count
{
3, 1, 2, 5, 3, 1, 2, 4, 6, 9, 11, 13, 10, 12, 14, 13, 10, 9, 11, 
}, // Moves
},
// Level 20
{
vela::Size(3, 5), // Level Size
2, // Theme Index
4, // Lane Count
{
1,
0,
0,
1,
}, // Lane Color Indexes
{
2, 2, 0, 
2, -1, 1, 
-1, 1, 1, 
1, 1, 1, 
-1, 1, 1, 
}, // Tile States
{
1, 2, 3, 
1, 0, 3, 
0, 1, 3, 
1, 1, 2, 
0, 0, 2, 
}, // Tile Lane Indexes
14, // Move Count
{
5, 8, 11, 14, 10, 7, 3, 1, 3, 0, 3, 7, 9, 13, 
}, // Moves
},
// Level 21
{
vela::Size(2, 7), // Level Size
8, // Theme Index
5, // Lane Count
{
1,
0,
0,
1,
1,
}, // Lane Color Indexes
{
2, 2, 
2, 1, 
-1, 1, 
1, -1, 
0, 1, 
1, 1, 
2, 1, 
}, // Tile States
{
3, 4, 
3, 3, 
0, 2, 
2, 0, 
1, 2, 
1, 1, 
0, 1, 
}, // Tile Lane Indexes
15, // Move Count
{
10, 12, 10, 13, 11, 9, 6, 5, 3, 1, 2, 0, 2, 1, 3, 
}, // Moves
},
// Level 22
{
vela::Size(3, 6), // Level Size
6, // Theme Index
5, // Lane Count
{
0,
1,
2,
0,
1,
}, // Lane Color Indexes
{
2, 1, 1, 
1, 1, 1, 
-1, 0, 1, 
-1, -1, 1, 
-1, 1, 1, 
2, 1, 2, 
}, // Tile States
{
2, 2, 3, 
2, 3, 4, 
0, 2, 4, 
0, 0, 3, 
0, 1, 3, 
0, 2, 2, 
}, // Tile Lane Indexes
16, // Move Count
{
3, 0, 3, 1, 4, 2, 5, 8, 11, 14, 17, 14, 16, 13, 15, 13, 
}, // Moves
},
// Level 23
{
vela::Size(2, 5), // Level Size
1, // Theme Index
3, // Lane Count
{
1,
0,
1,
}, // Lane Color Indexes
{
2, 1, 
0, 1, 
2, 1, 
2, -1, 
-1, 2, 
}, // Tile States
{
1, 2, 
1, 1, 
2, 0, 
1, 0, 
0, 0, 
}, // Tile Lane Indexes
11, // Move Count
{
0, 2, 4, 6, 9, 6, 5, 3, 1, 2, 4, 
}, // Moves
},
// Level 24
{
vela::Size(3, 6), // Level Size
11, // Theme Index
5, // Lane Count
{
1,
0,
0,
0,
1,
}, // Lane Color Indexes
{
2, 1, 2, 
1, 0, -1, 
2, 1, 2, 
1, 1, 1, 
1, 1, 1, 
1, -1, -1, 
}, // Tile States
{
2, 3, 4, 
3, 3, 0, 
2, 2, 2, 
1, 1, 3, 
1, 0, 3, 
0, 0, 0, 
}, // Tile Lane Indexes
18, // Move Count
{
2, 4, 1, 3, 6, 9, 12, 15, 13, 10, 8, 11, 14, 10, 7, 3, 0, 3, 
}, // Moves
},
// Level 25
{
vela::Size(2, 8), // Level Size
4, // Theme Index
4, // Lane Count
{
0,
1,
0,
1,
}, // Lane Color Indexes
{
-1, 1, 
2, -1, 
2, 2, 
2, 0, 
2, 2, 
2, -1, 
-1, 2, 
-1, 2, 
}, // Tile States
{
0, 2, 
2, 0, 
2, 1, 
1, 2, 
0, 1, 
0, 0, 
0, 0, 
0, 0, 
}, // Tile Lane Indexes
19, // Move Count
{
9, 10, 13, 15, 13, 10, 8, 6, 5, 2, 4, 6, 8, 10, 9, 7, 5, 2, 1, 
}, // Moves
},
// Level 26
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
0,
1,
2,
0,
1,
}, // Lane Color Indexes
{
2, 1, -1, 
1, 1, 2, 
-1, 1, 1, 
1, -1, 0, 
-1, 2, -1, 
-1, 2, 2, 
-1, 2, 2, 
}, // Tile States
{
2, 3, 0, 
3, 3, 4, 
0, 2, 3, 
2, 0, 3, 
0, 1, 0, 
0, 1, 2, 
0, 0, 1, 
}, // Tile Lane Indexes
20, // Move Count
{
8, 5, 8, 4, 1, 3, 0, 3, 7, 9, 13, 16, 20, 17, 20, 16, 19, 16, 13, 9, 
}, // Moves
},
// Level 27
{
vela::Size(3, 4), // Level Size
0, // Theme Index
4, // Lane Count
{
0,
1,
1,
0,
}, // Lane Color Indexes
{
-1, 1, 1, 
1, 1, 0, 
-1, 1, 2, 
2, 3, 4, 
}, // Tile States
{
0, 1, 3, 
1, 2, 3, 
0, 1, 2, 
0, 3, 2, 
}, // Tile Lane Indexes
16, // Move Count
{
8, 11, 8, 10, 7, 9, 7, 3, 1, 4, 8, 11, 8, 5, 2, 4, 
}, // Moves
},
// Level 28
{
vela::Size(3, 6), // Level Size
7, // Theme Index
5, // Lane Count
{
0,
1,
2,
0,
1,
}, // Lane Color Indexes
{
-1, 2, -1, 
-1, 2, 2, 
-1, 1, 3, 
1, 2, 1, 
-1, 1, 2, 
2, 0, 3, 
}, // Tile States
{
0, 3, 0, 
0, 2, 4, 
0, 3, 3, 
2, 1, 3, 
0, 1, 1, 
0, 1, 2, 
}, // Tile Lane Indexes
22, // Move Count
{
14, 10, 8, 5, 8, 4, 1, 4, 7, 9, 13, 15, 13, 16, 14, 17, 14, 10, 8, 11, 14, 17, 
}, // Moves
},
// Level 29
{
vela::Size(3, 7), // Level Size
13, // Theme Index
4, // Lane Count
{
1,
2,
2,
0,
}, // Lane Color Indexes
{
1, 2, -1, 
0, 1, -1, 
4, 3, 1, 
-1, 3, 1, 
-1, 1, 1, 
-1, 1, 1, 
-1, 2, 1, 
}, // Tile States
{
2, 2, 0, 
2, 3, 0, 
1, 3, 3, 
0, 3, 2, 
0, 2, 2, 
0, 1, 1, 
0, 0, 1, 
}, // Tile Lane Indexes
23, // Move Count
{
7, 10, 13, 16, 19, 16, 20, 17, 14, 11, 8, 4, 1, 3, 6, 3, 7, 4, 1, 3, 6, 3, 0, 
}, // Moves
},
// Level 30
{
vela::Size(2, 8), // Level Size
3, // Theme Index
4, // Lane Count
{
1,
0,
1,
0,
}, // Lane Color Indexes
{
2, -1, 
2, -1, 
2, -1, 
2, 1, 
2, 1, 
-1, 1, 
-1, 0, 
2, 2, 
}, // Tile States
{
3, 0, 
3, 0, 
2, 0, 
2, 2, 
1, 2, 
0, 1, 
0, 1, 
0, 1, 
}, // Tile Lane Indexes
17, // Move Count
{
15, 13, 14, 13, 11, 9, 6, 8, 6, 4, 2, 0, 2, 4, 6, 9, 7, 
}, // Moves
},
// Level 31
{
vela::Size(3, 6), // Level Size
10, // Theme Index
5, // Lane Count
{
0,
0,
1,
0,
1,
}, // Lane Color Indexes
{
2, 1, 1, 
1, 1, 1, 
2, 1, 2, 
-1, 1, 0, 
2, 1, 1, 
1, -1, -1, 
}, // Tile States
{
2, 3, 4, 
3, 4, 3, 
1, 2, 2, 
0, 2, 3, 
0, 2, 3, 
1, 0, 0, 
}, // Tile Lane Indexes
18, // Move Count
{
14, 10, 8, 5, 2, 4, 1, 3, 6, 3, 0, 3, 7, 10, 13, 15, 12, 15, 
}, // Moves
},
// Level 32
{
vela::Size(3, 7), // Level Size
5, // Theme Index
4, // Lane Count
{
0,
1,
0,
1,
}, // Lane Color Indexes
{
2, -1, 2, 
1, 2, 2, 
2, 1, -1, 
2, 1, 2, 
-1, -1, 1, 
-1, -1, 1, 
-1, -1, 0, 
}, // Tile States
{
1, 0, 3, 
0, 2, 3, 
1, 1, 0, 
1, 1, 2, 
0, 0, 1, 
0, 0, 0, 
0, 0, 0, 
}, // Tile Lane Indexes
19, // Move Count
{
17, 14, 11, 14, 10, 7, 9, 6, 3, 0, 3, 7, 4, 2, 5, 2, 4, 7, 9, 
}, // Moves
},
// Level 33
{
vela::Size(2, 6), // Level Size
9, // Theme Index
4, // Lane Count
{
2,
0,
1,
2,
}, // Lane Color Indexes
{
1, 1, 
1, 2, 
0, 2, 
3, 1, 
1, 1, 
1, -1, 
}, // Tile States
{
2, 3, 
3, 2, 
1, 1, 
2, 1, 
1, 0, 
0, 0, 
}, // Tile Lane Indexes
14, // Move Count
{
6, 5, 3, 1, 2, 4, 6, 8, 10, 9, 7, 5, 2, 0, 
}, // Moves
},
// Level 34
{
vela::Size(3, 7), // Level Size
2, // Theme Index
5, // Lane Count
{
0,
0,
1,
1,
0,
}, // Lane Color Indexes
{
2, -1, 1, 
2, 1, 1, 
2, 1, 0, 
1, 2, 1, 
1, -1, 1, 
1, 1, 2, 
-1, 1, -1, 
}, // Tile States
{
2, 0, 3, 
2, 3, 4, 
1, 2, 3, 
2, 3, 2, 
1, 0, 1, 
0, 0, 2, 
0, 0, 0, 
}, // Tile Lane Indexes
21, // Move Count
{
10, 7, 9, 6, 3, 0, 3, 6, 9, 12, 15, 19, 16, 14, 17, 14, 11, 8, 4, 2, 5, 
}, // Moves
},
// Level 35
{
vela::Size(3, 8), // Level Size
6, // Theme Index
4, // Lane Count
{
2,
0,
1,
0,
}, // Lane Color Indexes
{
1, 1, -1, 
1, 1, -1, 
2, 1, 2, 
-1, 1, 1, 
0, 1, 1, 
1, 1, 2, 
-1, 1, 2, 
-1, 2, -1, 
}, // Tile States
{
2, 3, 0, 
3, 2, 0, 
1, 2, 2, 
0, 1, 3, 
0, 0, 3, 
0, 0, 2, 
0, 0, 1, 
0, 1, 0, 
}, // Tile Lane Indexes
22, // Move Count
{
15, 13, 10, 8, 11, 14, 17, 20, 22, 19, 16, 20, 17, 14, 10, 7, 4, 1, 3, 6, 3, 0, 
}, // Moves
},
// Level 36
{
vela::Size(2, 8), // Level Size
13, // Theme Index
5, // Lane Count
{
1,
2,
1,
2,
0,
}, // Lane Color Indexes
{
-1, 2, 
0, 2, 
2, 3, 
3, 2, 
1, -1, 
1, 2, 
1, 1, 
1, 2, 
}, // Tile States
{
0, 2, 
3, 4, 
3, 3, 
4, 3, 
2, 0, 
1, 2, 
0, 1, 
1, 1, 
}, // Tile Lane Indexes
23, // Move Count
{
1, 3, 5, 6, 4, 2, 5, 7, 5, 3, 1, 2, 5, 6, 8, 10, 13, 11, 13, 15, 13, 14, 12, 
}, // Moves
},
// Level 37
{
vela::Size(3, 5), // Level Size
1, // Theme Index
4, // Lane Count
{
0,
1,
1,
0,
}, // Lane Color Indexes
{
3, 1, 1, 
0, 1, 1, 
2, 2, 1, 
3, 2, -1, 
-1, -1, 2, 
}, // Tile States
{
1, 2, 3, 
1, 3, 2, 
2, 0, 1, 
1, 0, 0, 
0, 0, 1, 
}, // Tile Lane Indexes
19, // Move Count
{
0, 3, 6, 9, 7, 10, 14, 10, 8, 5, 2, 4, 1, 3, 6, 9, 7, 3, 0, 
}, // Moves
},
// Level 38
{
vela::Size(3, 8), // Level Size
8, // Theme Index
5, // Lane Count
{
1,
0,
1,
2,
0,
}, // Lane Color Indexes
{
2, 1, -1, 
1, 1, -1, 
1, -1, 1, 
1, 1, 2, 
1, 1, -1, 
2, 1, 2, 
2, -1, 1, 
2, 2, 0, 
}, // Tile States
{
3, 4, 0, 
4, 4, 0, 
3, 0, 3, 
2, 2, 4, 
2, 2, 0, 
1, 2, 3, 
0, 0, 2, 
0, 1, 2, 
}, // Tile Lane Indexes
25, // Move Count
{
20, 22, 20, 17, 20, 16, 13, 10, 8, 11, 8, 4, 1, 3, 0, 3, 6, 9, 12, 15, 18, 21, 18, 15, 12, 
}, // Moves
},
// Level 39
{
vela::Size(3, 7), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
2,
2,
1,
0,
}, // Lane Color Indexes
{
2, -1, 1, 
2, -1, 1, 
1, 2, 1, 
1, 2, -1, 
1, 2, 0, 
3, 3, 2, 
-1, -1, 2, 
}, // Tile States
{
2, 0, 4, 
1, 0, 3, 
2, 2, 2, 
1, 2, 0, 
0, 0, 2, 
2, 1, 1, 
0, 0, 1, 
}, // Tile Lane Indexes
26, // Move Count
{
16, 20, 17, 14, 10, 7, 3, 0, 3, 6, 9, 13, 15, 12, 9, 7, 10, 13, 16, 20, 17, 14, 10, 8, 5, 2, 
}, // Moves
},
// Level 40
{
vela::Size(3, 6), // Level Size
0, // Theme Index
4, // Lane Count
{
1,
1,
0,
0,
}, // Lane Color Indexes
{
2, 0, 2, 
2, 2, -1, 
1, 2, -1, 
1, 1, -1, 
-1, 1, 2, 
-1, 2, 2, 
}, // Tile States
{
1, 2, 3, 
1, 2, 0, 
0, 0, 0, 
0, 1, 0, 
0, 1, 1, 
0, 0, 1, 
}, // Tile Lane Indexes
20, // Move Count
{
4, 2, 4, 1, 3, 0, 3, 7, 10, 13, 16, 14, 17, 14, 16, 13, 9, 6, 3, 1, 
}, // Moves
},
// Level 41
{
vela::Size(3, 7), // Level Size
11, // Theme Index
5, // Lane Count
{
0,
1,
1,
0,
1,
}, // Lane Color Indexes
{
2, 0, 2, 
1, 2, -1, 
1, -1, -1, 
1, 1, 2, 
1, 2, 1, 
1, 1, 1, 
-1, 1, 1, 
}, // Tile States
{
2, 3, 4, 
3, 3, 0, 
2, 0, 0, 
1, 1, 3, 
1, 2, 2, 
0, 0, 1, 
0, 0, 1, 
}, // Tile Lane Indexes
21, // Move Count
{
4, 2, 4, 1, 3, 0, 3, 6, 9, 12, 15, 19, 16, 13, 10, 14, 11, 14, 16, 20, 17, 
}, // Moves
},
// Level 42
{
vela::Size(2, 8), // Level Size
7, // Theme Index
5, // Lane Count
{
1,
2,
0,
2,
1,
}, // Lane Color Indexes
{
2, 1, 
1, 2, 
1, 2, 
3, 1, 
1, 2, 
0, -1, 
-1, 3, 
2, 1, 
}, // Tile States
{
3, 4, 
4, 3, 
3, 2, 
3, 2, 
2, 1, 
1, 0, 
0, 1, 
0, 1, 
}, // Tile Lane Indexes
22, // Move Count
{
13, 14, 13, 10, 9, 6, 5, 3, 1, 2, 0, 2, 4, 6, 9, 7, 5, 6, 8, 10, 13, 15, 
}, // Moves
},
// Level 43
{
vela::Size(3, 5), // Level Size
4, // Theme Index
4, // Lane Count
{
0,
1,
1,
0,
}, // Lane Color Indexes
{
2, 2, 1, 
2, 1, 1, 
0, -1, 2, 
1, 1, 2, 
-1, 1, 1, 
}, // Tile States
{
1, 2, 3, 
1, 3, 2, 
0, 0, 1, 
0, 0, 1, 
0, 0, 2, 
}, // Tile Lane Indexes
17, // Move Count
{
9, 13, 10, 8, 11, 14, 10, 8, 5, 2, 4, 1, 3, 0, 3, 1, 4, 
}, // Moves
},
// Level 44
{
vela::Size(3, 8), // Level Size
10, // Theme Index
4, // Lane Count
{
1,
1,
0,
0,
}, // Lane Color Indexes
{
1, -1, -1, 
1, 1, -1, 
-1, 0, 1, 
-1, 2, 2, 
2, -1, 2, 
2, -1, 2, 
-1, 2, 2, 
-1, 2, 2, 
}, // Tile States
{
2, 0, 0, 
2, 3, 0, 
0, 2, 2, 
0, 3, 3, 
0, 0, 2, 
0, 0, 2, 
0, 0, 1, 
0, 0, 1, 
}, // Tile Lane Indexes
24, // Move Count
{
10, 8, 11, 14, 17, 20, 23, 20, 22, 19, 15, 12, 15, 19, 22, 20, 17, 14, 11, 8, 4, 7, 3, 0, 
}, // Moves
},
// Level 45
{
vela::Size(3, 7), // Level Size
3, // Theme Index
5, // Lane Count
{
1,
0,
1,
1,
0,
}, // Lane Color Indexes
{
3, 2, -1, 
1, 2, -1, 
1, 2, 2, 
1, -1, 1, 
2, 1, 1, 
0, 1, 1, 
2, 1, 1, 
}, // Tile States
{
3, 3, 0, 
2, 4, 0, 
2, 2, 4, 
1, 0, 4, 
1, 1, 4, 
1, 2, 3, 
0, 2, 3, 
}, // Tile Lane Indexes
25, // Move Count
{
18, 15, 12, 9, 7, 4, 8, 11, 14, 17, 20, 16, 19, 15, 13, 9, 6, 3, 0, 3, 1, 4, 7, 3, 0, 
}, // Moves
},
// Level 46
{
vela::Size(3, 8), // Level Size
9, // Theme Index
5, // Lane Count
{
2,
1,
0,
0,
1,
}, // Lane Color Indexes
{
2, 2, -1, 
2, -1, -1, 
-1, 1, -1, 
1, 1, -1, 
2, 2, 2, 
2, 0, 2, 
1, -1, 1, 
1, 2, 2, 
}, // Tile States
{
3, 4, 0, 
3, 0, 0, 
0, 2, 0, 
1, 3, 0, 
2, 3, 2, 
2, 2, 3, 
1, 0, 3, 
0, 1, 2, 
}, // Tile Lane Indexes
26, // Move Count
{
14, 17, 20, 22, 20, 23, 20, 16, 13, 15, 12, 9, 7, 3, 1, 3, 0, 3, 7, 10, 14, 16, 13, 15, 18, 21, 
}, // Moves
},
// Level 47
{
vela::Size(2, 7), // Level Size
2, // Theme Index
4, // Lane Count
{
1,
0,
1,
0,
}, // Lane Color Indexes
{
-1, 2, 
2, 2, 
2, 1, 
4, 1, 
4, 0, 
-1, 2, 
-1, 2, 
}, // Tile States
{
0, 2, 
3, 1, 
3, 2, 
2, 1, 
0, 1, 
0, 1, 
0, 0, 
}, // Tile Lane Indexes
22, // Move Count
{
11, 13, 11, 9, 7, 5, 6, 8, 6, 5, 3, 1, 2, 4, 6, 8, 6, 5, 3, 1, 2, 4, 
}, // Moves
},
// Level 48
{
vela::Size(3, 8), // Level Size
13, // Theme Index
4, // Lane Count
{
1,
1,
0,
2,
}, // Lane Color Indexes
{
2, 2, -1, 
1, -1, -1, 
1, 2, 1, 
1, 2, 2, 
1, 1, 2, 
1, 1, 1, 
-1, 1, 3, 
-1, 3, 0, 
}, // Tile States
{
2, 3, 0, 
2, 0, 0, 
2, 1, 3, 
0, 2, 1, 
0, 1, 3, 
0, 1, 2, 
0, 0, 1, 
0, 1, 1, 
}, // Tile Lane Indexes
28, // Move Count
{
20, 22, 19, 15, 12, 9, 7, 10, 14, 11, 8, 10, 7, 3, 0, 3, 1, 3, 6, 9, 13, 16, 14, 17, 20, 23, 20, 17, 
}, // Moves
},
// Level 49
{
vela::Size(3, 7), // Level Size
6, // Theme Index
5, // Lane Count
{
1,
0,
0,
1,
2,
}, // Lane Color Indexes
{
-1, 1, 2, 
1, 1, 2, 
2, 2, 2, 
2, 2, 1, 
1, 2, 3, 
1, 2, 1, 
-1, 1, 0, 
}, // Tile States
{
0, 3, 3, 
3, 4, 3, 
1, 1, 2, 
2, 2, 2, 
1, 0, 2, 
0, 1, 1, 
0, 0, 1, 
}, // Tile Lane Indexes
29, // Move Count
{
16, 14, 10, 8, 5, 2, 4, 1, 3, 7, 9, 6, 3, 7, 10, 14, 16, 13, 9, 12, 15, 19, 16, 20, 17, 14, 11, 8, 5, 
}, // Moves
},
// Level 50
{
vela::Size(3, 7), // Level Size
5, // Theme Index
4, // Lane Count
{
1,
1,
0,
0,
}, // Lane Color Indexes
{
2, -1, -1, 
0, -1, -1, 
2, 1, 4, 
-1, 1, 1, 
3, 1, 1, 
3, 1, 1, 
-1, 1, 1, 
}, // Tile States
{
2, 0, 0, 
2, 0, 0, 
1, 2, 1, 
0, 2, 3, 
0, 2, 3, 
0, 1, 2, 
0, 1, 2, 
}, // Tile Lane Indexes
23, // Move Count
{
6, 3, 0, 3, 7, 10, 8, 11, 14, 10, 13, 15, 12, 15, 13, 16, 14, 17, 20, 16, 19, 15, 12, 
}, // Moves
},
// Level 51
{
vela::Size(3, 8), // Level Size
12, // Theme Index
5, // Lane Count
{
1,
0,
0,
1,
1,
}, // Lane Color Indexes
{
1, 1, -1, 
1, 1, -1, 
1, 2, 0, 
1, 2, 2, 
-1, 2, -1, 
1, 2, -1, 
1, 1, 1, 
1, 1, 2, 
}, // Tile States
{
3, 4, 0, 
4, 4, 0, 
2, 2, 4, 
3, 3, 4, 
0, 2, 0, 
0, 1, 0, 
0, 1, 2, 
1, 2, 2, 
}, // Tile Lane Indexes
24, // Move Count
{
11, 8, 4, 1, 3, 7, 10, 13, 16, 20, 23, 20, 22, 19, 21, 18, 15, 13, 10, 7, 9, 6, 3, 0, 
}, // Moves
},
// Level 52
{
vela::Size(2, 8), // Level Size
1, // Theme Index
5, // Lane Count
{
1,
0,
0,
1,
0,
}, // Lane Color Indexes
{
2, -1, 
2, 2, 
2, 2, 
2, 2, 
0, 2, 
1, 2, 
1, 2, 
2, 1, 
}, // Tile States
{
3, 0, 
2, 4, 
1, 2, 
1, 3, 
1, 3, 
0, 3, 
0, 2, 
2, 1, 
}, // Tile Lane Indexes
25, // Move Count
{
6, 4, 2, 5, 3, 5, 7, 9, 11, 13, 14, 12, 10, 8, 6, 4, 2, 0, 2, 5, 7, 9, 11, 13, 15, 
}, // Moves
},
// Level 53
{
vela::Size(3, 6), // Level Size
8, // Theme Index
4, // Lane Count
{
1,
1,
0,
2,
}, // Lane Color Indexes
{
2, 1, 0, 
1, 1, -1, 
-1, 1, 1, 
1, 2, 3, 
-1, 1, 2, 
-1, 2, 2, 
}, // Tile States
{
1, 1, 3, 
1, 3, 0, 
0, 0, 2, 
0, 1, 1, 
0, 0, 2, 
0, 2, 1, 
}, // Tile Lane Indexes
20, // Move Count
{
4, 8, 11, 14, 17, 14, 16, 13, 9, 7, 10, 8, 11, 14, 10, 7, 3, 0, 3, 1, 
}, // Moves
},
// Level 54
{
vela::Size(3, 8), // Level Size
10, // Theme Index
4, // Lane Count
{
0,
1,
0,
1,
}, // Lane Color Indexes
{
0, 2, -1, 
3, 2, -1, 
1, -1, -1, 
1, 2, 1, 
1, -1, 2, 
1, 2, 2, 
-1, 1, 2, 
-1, 2, 2, 
}, // Tile States
{
2, 3, 0, 
2, 3, 0, 
2, 0, 0, 
1, 2, 2, 
1, 0, 0, 
0, 0, 2, 
0, 0, 1, 
0, 1, 1, 
}, // Tile Lane Indexes
27, // Move Count
{
3, 1, 4, 1, 3, 0, 3, 6, 9, 12, 15, 19, 16, 14, 17, 20, 22, 19, 16, 20, 23, 20, 17, 14, 10, 14, 11, 
}, // Moves
},
// Level 55
{
vela::Size(3, 7), // Level Size
0, // Theme Index
5, // Lane Count
{
0,
1,
1,
1,
0,
}, // Lane Color Indexes
{
2, 1, -1, 
1, 2, 0, 
2, 1, 3, 
2, 1, 1, 
2, 2, 1, 
2, 1, 1, 
-1, 1, 1, 
}, // Tile States
{
2, 3, 0, 
3, 3, 4, 
2, 2, 4, 
2, 3, 2, 
1, 0, 2, 
1, 0, 1, 
0, 0, 1, 
}, // Tile Lane Indexes
27, // Move Count
{
8, 4, 1, 3, 0, 3, 6, 9, 13, 15, 12, 9, 13, 15, 19, 16, 20, 17, 14, 11, 8, 5, 8, 10, 7, 3, 6, 
}, // Moves
},
// Level 56
{
vela::Size(3, 8), // Level Size
13, // Theme Index
5, // Lane Count
{
0,
2,
0,
1,
1,
}, // Lane Color Indexes
{
2, 0, -1, 
2, 1, 2, 
1, 2, 2, 
1, 2, 2, 
1, 2, -1, 
2, 1, -1, 
-1, 1, 1, 
-1, 1, 2, 
}, // Tile States
{
2, 3, 0, 
2, 3, 4, 
1, 1, 3, 
0, 3, 3, 
0, 2, 0, 
2, 1, 0, 
0, 1, 0, 
0, 0, 1, 
}, // Tile Lane Indexes
28, // Move Count
{
3, 0, 3, 7, 10, 13, 15, 12, 9, 6, 3, 1, 4, 7, 10, 8, 5, 8, 11, 8, 10, 13, 16, 19, 22, 20, 23, 20, 
}, // Moves
},
// Level 57
{
vela::Size(3, 6), // Level Size
7, // Theme Index
4, // Lane Count
{
1,
0,
1,
0,
}, // Lane Color Indexes
{
2, 1, -1, 
2, 1, -1, 
2, 2, 2, 
2, -1, 2, 
1, 0, 2, 
1, 2, 2, 
}, // Tile States
{
2, 2, 0, 
1, 2, 0, 
0, 1, 3, 
1, 0, 3, 
0, 1, 3, 
1, 3, 2, 
}, // Tile Lane Indexes
24, // Move Count
{
9, 6, 3, 7, 4, 8, 11, 14, 16, 13, 15, 12, 9, 6, 3, 0, 3, 1, 4, 8, 11, 14, 17, 14, 
}, // Moves
},
// Level 58
{
vela::Size(3, 8), // Level Size
3, // Theme Index
5, // Lane Count
{
0,
1,
0,
0,
1,
}, // Lane Color Indexes
{
2, 1, -1, 
0, 2, -1, 
2, 1, 2, 
1, 2, 1, 
1, -1, 1, 
1, 1, 2, 
3, 2, 1, 
2, 1, 1, 
}, // Tile States
{
3, 4, 0, 
3, 3, 0, 
4, 3, 3, 
2, 4, 4, 
2, 0, 3, 
1, 3, 2, 
0, 0, 1, 
1, 1, 2, 
}, // Tile Lane Indexes
30, // Move Count
{
6, 9, 12, 15, 18, 21, 19, 15, 18, 21, 19, 22, 20, 17, 14, 10, 8, 4, 1, 3, 0, 3, 7, 10, 8, 11, 14, 16, 20, 23, 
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
