// Sprite frames by name, read from XML property-list sheets: a "frames" dictionary of
// name -> {frame "{{x,y},{w,h}}", offset "{x,y}", rotated, sourceSize "{w,h}"} (or the
// textureRect / spriteOffset / textureRotated / spriteSourceSize spelling) and a "metadata"
// dictionary naming the texture file ("textureFileName"), which sits beside the plist.
#pragma once

#include <map>
#include <set>
#include <string>

namespace vela {

class SpriteFrame;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // False (with a log line naming the file) when the sheet or its texture cannot be read. A
    // sheet file already read (and not removed since) is not read again.
    bool addSpriteFramesWithFile(const std::string& plistFile);
    // Parses sheet text; texture file resolved through FileUtils.
    bool addSpriteFramesWithString(const std::string& plistText, const std::string& sheetName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }
    size_t getSpriteFrameCount() const { return _frames.size(); }
    void removeSpriteFrames();

  private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> _frames;
    std::set<std::string> _sheets;  // full paths of the sheet files read
};

}  // namespace vela
