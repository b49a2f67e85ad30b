// Layers: a plain full-screen container, and a solid-colour rectangle.
#pragma once

#include "vela/2d/Node.h"

namespace vela {

// A full-screen node placed by its lower-left corner.
class Layer : public Node {
  public:
    static Layer* create();
    Layer();
    const char* getKind() const override { return "Layer"; }
    bool init() override;
};

// A solid rectangle of one colour; opacity is the colour's alpha. Placed by its lower-left
// corner unless setIgnoreAnchorPointForPosition(false) is called.
class LayerColor : public Layer {
  public:
    static LayerColor* create();                      // transparent black, full screen
    static LayerColor* create(const Color4B& color);  // full screen
    static LayerColor* create(const Color4B& color, float width, float height);
    LayerColor();
    const char* getKind() const override { return "LayerColor"; }

    bool initWithColor(const Color4B& color, float width, float height);
    void draw(VisitContext& context, const Affine& world, uint8_t opacity, const Color3B& color) override;
};

}  // namespace vela
