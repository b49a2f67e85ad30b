// The application base class. The host creates the one application object, asks it for the
// GL context attributes, calls applicationDidFinishLaunching once, and the background and
// foreground calls as the system sends them, and a new frame size when the screen changes.
#pragma once

namespace vela {

class Application {
  public:
    Application();
    virtual ~Application();

    // The live application, or null.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The frame changed size (a turned or resized screen), in pixels; the view is not yet told.
    // False when the application cannot take it now (a scene on its way out): nothing changed,
    // and the host asks again at a later frame.
    virtual bool applicationDidChangeFrameSize(float /*width*/, float /*height*/) { return true; }
};

}  // namespace vela
