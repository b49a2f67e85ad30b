/*
 * Builds a root node as large as the director's visible area, centre-anchored but placed by its
 * corner.
 */
#include "vela/2d/Scene.h"

#include "vela/base/Director.h"

namespace vela {

Scene* Scene::create() {
    return createNode<Scene>();
}

Scene::Scene() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace vela
