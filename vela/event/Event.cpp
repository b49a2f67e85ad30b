/*
 * Keeps a touch's points and times: a start sets its points alike, a later update shifts current
 * into previous.
 */
#include "vela/event/Event.h"

namespace vela {

void Touch::startAt(int id, const Vec2& point, double time) {
    _id = id;
    _point = _previousPoint = _startPoint = point;
    _startTime = _time = time;
}

void Touch::setTouchInfo(int id, const Vec2& point, double time) {
    _id = id;
    _previousPoint = _point;
    _point = point;
    _time = time;
}

}  // namespace vela
