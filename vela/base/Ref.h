// Reference counting, the ownership model of the whole scene graph.
// A new object starts with one reference held by its creator. `autorelease` hands
// that reference to the frame's pool, which drops it when the frame ends.
#pragma once

namespace vela {

class Ref {
  public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }
    virtual ~Ref();

  protected:
    Ref() = default;

  private:
    unsigned _referenceCount = 1;
};

// The pool drained once per frame by the director (and by tests between steps).
class AutoreleasePool {
  public:
    static void add(Ref* object);
    static void clear();
    static unsigned size();
};

}  // namespace vela
