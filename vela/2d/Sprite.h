// A textured quad from a sprite frame. Its content size is the frame's original (untrimmed)
// size in points (pixels / content scale factor). A missing frame or file gives a sprite that
// draws nothing, with one log line naming it, so callers never handle null.
#pragma once

#include <string>

#include "vela/2d/Node.h"

namespace vela {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A whole image file found through FileUtils.
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture2D* texture);
    Sprite();
    ~Sprite() override;
    const char* getKind() const override { return "Sprite"; }

    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    // The name of the frame shown ("" for none or an unnamed frame).
    const std::string& getSpriteFrameName() const;

    void setFlippedX(bool flipped) { changeTo(_flippedX, flipped); }
    void setFlippedY(bool flipped) { changeTo(_flippedY, flipped); }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    std::string getDescriptionFrame() const override { return getSpriteFrameName(); }
    void draw(VisitContext& context, const Affine& world, uint8_t opacity, const Color3B& color) override;

  private:
    SpriteFrame* _frame = nullptr;
    std::string _missingName;  // a frame asked for that did not exist
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace vela
