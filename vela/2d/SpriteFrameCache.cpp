/*
 * Loads sprite sheets from property lists and keeps their frames by name. A file is resolved to a
 * full path and read, its text is parsed, its texture is loaded, and each valid entry becomes a
 * SpriteFrame stored through addSpriteFrame. _sheets remembers the paths already loaded so that a
 * repeat call costs little, while _frames owns one reference to each frame. The two are emptied
 * together, since a remembered path implies that its frames were added.
 */
#include "vela/2d/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "vela/2d/SpriteFrame.h"
#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"
#include "vela/io/Plist.h"
#include "vela/render/Texture2D.h"
#include "vela/render/TextureCache.h"

namespace vela {

namespace {
// The numbers of "{{x,y},{w,h}}" or "{x,y}", in order.
std::vector<float> numbersOf(const std::string& text) {
    // Everything that cannot start a number is skipped, so braces, commas and spaces need no
    // parsing: "{{2,3},{40,50}}" gives 2, 3, 40, 50. Callers check the count to tell a rectangle
    // from a pair.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            out.push_back(std::strtof(p, &end));
            // Nothing was consumed, as with a lone "-"; step over the character or the loop would
            // never end.
            if (end == p)
                ++p;
            else
                p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// Needs exactly four numbers, and leaves `out` untouched on failure.
bool rectOf(const plist::Node* node, Rect& out) {
    if (!node) return false;
    const std::vector<float> n = numbersOf(node->asString());
    if (n.size() != 4) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool pairOf(const plist::Node* node, float& a, float& b) {
    if (!node) return false;
    const std::vector<float> n = numbersOf(node->asString());
    if (n.size() != 2) return false;
    a = n[0];
    b = n[1];
    return true;
}

// A missing key reads as 0, which the callers rely on for optional values.
float numberOf(const plist::Node& dict, const char* key) {
    const plist::Node* n = dict.find(key);
    return n ? static_cast<float>(n->asNumber()) : 0.0f;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and a bare "menu.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static auto* instance = new SpriteFrameCache();  // never destroyed: frames outlive main()
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        log("vela: sprite sheet not found: %s", plistFile.c_str());
        return false;
    }
    // Keyed by the resolved path, so two spellings that resolve to the same file load it once. A
    // path is recorded only after success, which lets a failed sheet be tried again.
    if (_sheets.count(path)) return true;
    if (!addSpriteFramesWithString(FileUtils::getInstance()->getStringFromFile(path), plistFile)) return false;
    _sheets.insert(path);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithString(const std::string& plistText, const std::string& sheetName) {
    plist::Node root;
    std::string error;
    if (!plist::parse(plistText, root, error) || root.type != plist::Node::Type::DICT) {
        log("vela: sprite sheet %s is not a property list: %s", sheetName.c_str(),
            error.empty() ? "root is not a dictionary" : error.c_str());
        return false;
    }
    const plist::Node* frames = root.find("frames");
    if (!frames || frames->type != plist::Node::Type::DICT) {
        log("vela: sprite sheet %s has no frames dictionary", sheetName.c_str());
        return false;
    }
    int format = 0;
    std::string textureName;
    if (const plist::Node* meta = root.find("metadata")) {
        // Formats are 0 to 3; anything else (a huge number would not even fit an int) reads as
        // the newer kinds, by the keys each frame has.
        const float declared = numberOf(*meta, "format");
        // Only 0 matters further down, where it allows the flat x, y, width, height keys. A sheet
        // without metadata or without a format key also counts as 0, and a declared 7 becomes -1.
        format = declared >= 0.0f && declared <= 3.0f ? static_cast<int>(declared) : -1;
        if (const plist::Node* t = meta->find("textureFileName")) textureName = t->asString();
        if (textureName.empty())
            if (const plist::Node* t = meta->find("realTextureFileName")) textureName = t->asString();
    }
    if (textureName.empty()) {
        // No texture named: the image beside the sheet with the same stem.
        const size_t dot = sheetName.rfind('.');
        textureName = (dot == std::string::npos ? sheetName : sheetName.substr(0, dot)) + ".png";
    }
    // The texture sits beside the sheet; the name comes from the file, so it is resolved
    // through FileUtils like any outside name.
    // The frames read the pixels for their outlines before the renderer takes them.
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImage(directoryOf(sheetName) + textureName, TextureCache::Handover::Later);
    if (!texture) {
        log("vela: sprite sheet %s: texture %s could not be loaded", sheetName.c_str(), textureName.c_str());
        return false;
    }

    size_t added = 0;
    // A sheet's frames cover its texture about once; reading their outlines stops at twice that,
    // so that a sheet of a million frames over one texture costs no more than two passes.
    const double outlineBudget = 2.0 * texture->getPixelsWide() * texture->getPixelsHigh();
    double outlined = 0;
    for (const auto& [name, f] : frames->dict) {
        if (f.type != plist::Node::Type::DICT) continue;
        Rect rect;
        Vec2 offset;
        Size source;
        bool rotated = false;
        bool ok = true;
        // The keys of each frame decide how it is read, so one sheet may mix layouts. Flat numbers
        // need format 0 and neither newer key; "textureRect" entries must have all three of their
        // values; "frame" entries need only the rectangle.
        if (format == 0 && !f.find("frame") && !f.find("textureRect")) {
            rect = Rect(numberOf(f, "x"), numberOf(f, "y"), numberOf(f, "width"), numberOf(f, "height"));
            offset = Vec2(numberOf(f, "offsetX"), numberOf(f, "offsetY"));
            source = Size(numberOf(f, "originalWidth"), numberOf(f, "originalHeight"));
        } else if (f.find("textureRect")) {
            ok = rectOf(f.find("textureRect"), rect) && pairOf(f.find("spriteOffset"), offset.x, offset.y) &&
                 pairOf(f.find("spriteSourceSize"), source.width, source.height);
            if (const plist::Node* r = f.find("textureRotated")) rotated = r->asBool();
        } else {
            ok = rectOf(f.find("frame"), rect);
            if (!pairOf(f.find("offset"), offset.x, offset.y)) offset = Vec2();
            // Without a usable source size the frame is taken as untrimmed, its original size
            // being its own rectangle.
            if (!pairOf(f.find("sourceSize"), source.width, source.height)) source = rect.size;
            if (const plist::Node* r = f.find("rotated")) rotated = r->asBool();
        }
        // Also covers flat entries that lack originalWidth or originalHeight, which were read as
        // 0.
        if (source.width <= 0 || source.height <= 0) source = rect.size;
        // A rotated frame swaps its sides in the texture, so the bounds check must swap them too:
        // a 40 by 100 frame at x 0 spans 100 pixels across and does not fit a texture 64 wide.
        const float usedW = rotated ? rect.size.height : rect.size.width;
        const float usedH = rotated ? rect.size.width : rect.size.height;
        // Written so that a NaN fails it too: every comparison with one is false.
        const bool inside = rect.origin.x >= 0 && rect.origin.y >= 0 && usedW >= 0 && usedH >= 0 &&
                            rect.origin.x + usedW <= texture->getPixelsWide() &&
                            rect.origin.y + usedH <= texture->getPixelsHigh();
        if (!ok || !inside) {
            log("vela: sprite sheet %s: frame %s has a bad rectangle", sheetName.c_str(), name.c_str());
            // One bad entry costs only itself; the remaining frames are still added.
            continue;
        }
        // The running total includes this frame. On a 1024 by 1024 texture, two full-size frames
        // just reach the budget and get outlines; a third is still created, but without one, and
        // draws whole.
        outlined += static_cast<double>(usedW) * usedH;
        addSpriteFrame(SpriteFrame::create(texture, rect, rotated, offset, source, outlined <= outlineBudget),
                       name);
        ++added;
    }
    // The outlines are read by now, so the handover put off when the image was loaded can take
    // place. No path returns between that load and this line, so it is reached even if every frame
    // was rejected.
    cache->prepare(*texture);
    // An empty frames dictionary counts as success, but a sheet whose entries were all rejected
    // does not.
    return added > 0 || frames->dict.empty();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retain before the release below: if the same frame is added again under its own name,
    // releasing first could free it.
    frame->retain();
    frame->setName(name);
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
}

// The cache keeps ownership; a caller that holds the frame beyond a replacement or
// removeSpriteFrames() must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames) frame->release();
    _frames.clear();
    // Forget the paths too, or loading a sheet again would report success without bringing its
    // frames back.
    _sheets.clear();
}

}  // namespace vela
