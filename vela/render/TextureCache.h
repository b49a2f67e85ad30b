// Textures loaded once by file name: PNG images, and the tile atlas in our enciphered
// container (names ending ".pvr.ccz"), which needs the four 32-bit key parts set first.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vela {

class Renderer;
class Texture2D;

class TextureCache {
  public:
    static TextureCache* getInstance();

    // Part index 0..3 of the atlas key. The key is never logged or kept anywhere else.
    static void setAtlasKeyPart(int index, uint32_t value);
    static bool isAtlasKeyComplete();
    static void clearAtlasKey();

    // Found through FileUtils; cached by full path. Null (and one log line naming the file)
    // when missing or undecodable. The cache holds a reference. A new texture goes to the
    // renderer at once, or, for a loader that still reads its pixels (a sprite sheet finding its
    // frames' outlines), when that loader calls prepare().
    enum class Handover { Now, Later };
    Texture2D* addImage(const std::string& fileName, Handover handover = Handover::Now);
    void prepare(const Texture2D& texture);
    Texture2D* getTextureForKey(const std::string& fileName) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();

    // From now on every texture goes to this renderer as it loads (the ones cached already at
    // once), one at a time, so that no CPU copies pile up. Null stops it. Call it on the thread
    // whose GL context the renderer draws with, and load textures only on that thread from then on.
    void setRenderer(Renderer* renderer);

    // A text block for the log: each texture's name, size and memory, and the total.
    std::string getCachedTextureInfo() const;
    size_t getTextureCount() const { return _textures.size(); }

  private:
    TextureCache() = default;
    std::map<std::string, Texture2D*> _textures;
    Renderer* _renderer = nullptr;
};

}  // namespace vela
