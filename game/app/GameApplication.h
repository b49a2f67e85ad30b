// The game's application object: answers the platform's four calls. All the real work happens
// once, when launching has finished: frame rate, design resolution, the artwork directory chosen
// by the frame's height, the sprite sheets, and the first play scene.
#pragma once

#include <string>

#include "vela/math/Types.h"
#include "vela/platform/Application.h"

class GameApplication : public vela::Application {
  public:
    // The size of the artwork in one resource directory, and the directory's name.
    struct ScreenResource {
        vela::Size size;
        char directory[100];
    };
    static const ScreenResource smallResource;   // 320 x 480, "iphone"
    static const ScreenResource mediumResource;  // 640 x 1334, "ipad"
    static const ScreenResource largeResource;   // 1280 x 1920, "ipadhd"

    // The platform's library initialisation: makes the one application object, destroying an
    // earlier one first. The object lives until the next call or destroyInstance().
    static GameApplication* createInstance();
    static void destroyInstance();

    GameApplication() = default;
    ~GameApplication() override = default;

    // 8-bit RGBA, 24-bit depth, 8-bit stencil for every view.
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    // Only stop and restart the frame loop: music and game state are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The frame changed size (a turned or resized screen): the design height, the artwork and
    // the running scene follow it, as at launch. What was under way ends at once, and the scene
    // is built again for the new frame holding what the player had (its board, moves and undo,
    // Hint Mode, the tutorial step, an open pop-up, the page). The artwork stays when the new
    // class's is not at hand. False, nothing done, while the scene is on its way out.
    bool applicationDidChangeFrameSize(float width, float height) override;

    // The artwork for a frame: by its height alone, strictly above 1334 and above 480.
    static const ScreenResource& resourceForFrameHeight(float height);
    // Texture pixels per design point for that artwork (4, 2 or 1).
    static float contentScaleFactorFor(const ScreenResource& resource);

  private:
    static void rebuildOnLateProgress();
};
