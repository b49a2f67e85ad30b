// The artwork the application loads at start-up, before the first scene: the four sprite sheets,
// and the key of the enciphered tile atlas. Every later sprite is made by frame name from these
// sheets, so no scene loads textures of its own.
#pragma once

// The tile atlas key, handed to the texture loader in four 32-bit parts before the first texture
// loads. Launch supplies parts 0 and 1 (part 0 before the game manager is created, part 1
// after); loadAssets supplies 2 and 3. The values are build settings and are never logged.
void supplyAtlasKeyPart(int index);

// Supplies the key's parts 2 and 3, adds the frames of "UI.plist", "UI2.plist", "Tile.plist" and
// "Tile2.plist" in that order, and logs the texture cache's description. Once, at launch (and
// again for another artwork class). A sheet that does not load is logged and left out.
void loadAssets();
// Whether the last loadAssets() loaded every sheet and the tile atlas.
bool assetsComplete();
