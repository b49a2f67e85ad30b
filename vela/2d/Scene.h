// The root of what the director shows; its content size is the visible size.
#pragma once

#include "vela/2d/Node.h"

namespace vela {

class Scene : public Node {
  public:
    static Scene* create();
    Scene();
    const char* getKind() const override { return "Scene"; }
    bool init() override;
};

}  // namespace vela
