// One frame of a scene shaped like the play screen: 10 colour layers, 300 sprites from two
// sheets (the board's and the HUD's), 30 labels in one font. The frame is the director's
// step: scheduler and actions, visit into the draw list, and a renderer at the driver
// boundary that batches the list into runs of one texture, as the GL renderer does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "vela/vela.h"

namespace {

vela::Texture2D* sheet(const char* name, int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 255);
    vela::Texture2D* texture = vela::Texture2D::createWithRGBA(rgba.data(), side, side, name);
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>((i % 4) * (side / 4)),
                    y = static_cast<float>((i / 4) * (side / 4));
        const float cell = static_cast<float>(side / 4);
        vela::SpriteFrameCache::getInstance()->addSpriteFrame(
            vela::SpriteFrame::create(texture, vela::Rect(x, y, cell, cell), false, vela::Vec2(),
                                      vela::Size(cell, cell)),
            std::string(name) + std::to_string(i) + ".png");
    }
    return texture;
}

const char* kFontDir = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";

void BM_VelaFrame(benchmark::State& state) {
    if (!std::filesystem::exists(std::string(kFontDir) + "/Roboto-Regular.ttf")) {
        state.SkipWithError("fonts-roboto-unhinted is not installed");
        return;
    }
    vela::Director* director = vela::Director::getInstance();
    director->reset();
    vela::FileUtils::getInstance()->reset();
    vela::FileUtils::getInstance()->setDefaultResourceRootPath(kFontDir);
    auto* view = vela::GLView::createWithFrameSize("bench", vela::Size(640, 1136));
    view->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    director->setContentScaleFactor(2);
    lanes_bench::BatchCounter renderer;
    director->setRenderer(&renderer);
    sheet("Tile", 512);
    sheet("UI", 256);

    vela::Scene* scene = vela::Scene::create();
    const vela::Size visible = director->getVisibleSize();
    for (int i = 0; i < 8; ++i) {  // backgrounds and lane strips
        auto* layer = vela::LayerColor::create(vela::Color4B(30 * i, 100, 200, 255), visible.width, 40);
        layer->setPosition(0, 40.0f * i);
        layer->setSkewX(i % 2 ? 63.3f : 0.0f);
        scene->addChild(layer, -1);
    }
    vela::Node* board = vela::Node::create();
    scene->addChild(board);
    for (int i = 0; i < 280; ++i) {
        auto* sprite = vela::Sprite::createWithSpriteFrameName("Tile" + std::to_string(i % 16) + ".png");
        sprite->setPosition(20.0f + (i % 14) * 20.0f, 40.0f + (i / 14) * 20.0f);
        sprite->setScale(0.3f);
        sprite->setColor(vela::Color3B(static_cast<uint8_t>(i), 120, 200));
        if (i % 10 == 0) {  // pulsing markers, as the tutorial pointer does
            sprite->runAction(vela::RepeatForever::create(vela::Sequence::create(
                vela::Spawn::create(vela::ScaleTo::create(0.5f, 0.5f), vela::FadeTo::create(0.6f, 0),
                                    vela::TintTo::create(0.5f, vela::Color3B(255, 0, 0))),
                vela::DelayTime::create(0.1f), vela::ScaleTo::create(0, 0.3f),
                vela::FadeTo::create(0, 255))));
        }
        board->addChild(sprite);
    }
    // Two HUD groups: base sprites under a menu of text buttons, as each side of the HUD is built.
    int labels = 0;
    for (int side = 0; side < 2; ++side) {
        vela::Layer* hud = vela::Layer::create();
        scene->addChild(hud, 10);
        for (int i = 0; i < 10; ++i) {
            auto* base = vela::Sprite::createWithSpriteFrameName("UI" + std::to_string(i % 16) + ".png");
            base->setPosition(side ? 300.0f : 20.0f, 400.0f + i * 4);
            base->setFlippedX(side == 0);
            hud->addChild(base);
        }
        vela::Menu* menu = vela::Menu::create();
        hud->addChild(menu);
        for (int i = 0; i < 15; ++i, ++labels) {
            auto* label = vela::Label::createWithTTF(i % 2 ? "UNDO" : "HINTS", "Roboto-Regular.ttf", 18);
            auto* item = vela::MenuItemLabel::create(label, [](vela::Ref*) {});
            item->setPosition(side ? 280.0f : 40.0f, 300.0f + i * 10);
            item->setTouchMargin(80, 12);
            menu->addChild(item);
        }
    }
    for (int i = 0; i < 2; ++i) {  // dim and cover overlays
        auto* overlay = vela::LayerColor::create(vela::Color4B(0, 0, 0, 100));
        scene->addChild(overlay, 999999);
    }
    director->runWithScene(scene);
    for (int i = 0; i < 120; ++i) director->step(1.0f / 60.0f);  // warm: every pulse has looped

    lanes_bench::timeDirectorFrames(state, director, renderer);
    state.counters["labels"] = labels;
    director->setRenderer(nullptr);
    director->reset();
    vela::FileUtils::getInstance()->reset();
}
BENCHMARK(BM_VelaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
