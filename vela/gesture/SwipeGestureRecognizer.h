// Recognises swipes over its area (its content size, full screen by default). It has its own
// touch listener that does not swallow; a touch that begins inside the area and ends at least
// THRESHOLD points from where it began is a swipe along its dominant axis. If that direction
// is in the mask, the target is called with the record. It can also cancel the other
// listeners' hold on that touch.
#pragma once

#include <functional>

#include "vela/2d/Node.h"

namespace vela {

class EventListenerTouchOneByOne;
class Touch;

enum SwipeDirection : int {
    SWIPE_RIGHT = 1,
    SWIPE_LEFT = 2,
    SWIPE_UP = 4,
    SWIPE_DOWN = 8,
    SWIPE_ALL = 15,
};

struct Swipe {
    int direction = 0;  // one SwipeDirection code
    Vec2 location;      // where the touch began, design points
    Vec2 displacement;  // end minus start
    double duration = 0.0;
};

class SwipeGestureRecognizer : public Node {
  public:
    static constexpr float THRESHOLD = 10.0f;

    static SwipeGestureRecognizer* create();
    SwipeGestureRecognizer();
    ~SwipeGestureRecognizer() override;
    const char* getKind() const override { return "SwipeGestureRecognizer"; }
    bool init() override;

    void setDirection(int mask) { _mask = mask; }
    int getDirection() const { return _mask; }
    void setCancelsTouchesInView(bool cancel) { _cancelsTouches = cancel; }
    bool getCancelsTouchesInView() const { return _cancelsTouches; }
    void setTarget(std::function<void(const Swipe&)> target) { _target = std::move(target); }
    void setEnabled(bool enabled);

    // Classifies a displacement; 0 when shorter than the threshold.
    static int classify(const Vec2& displacement);

    void onEnter() override;
    void onExit() override;

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchEnded(Touch* touch);

    EventListenerTouchOneByOne* _listener = nullptr;
    std::function<void(const Swipe&)> _target;
    int _mask = SWIPE_ALL;
    bool _cancelsTouches = false;
};

}  // namespace vela
