#include "vela/base/Ref.h"

#include <cassert>
#include <vector>

namespace vela {

namespace {
std::vector<Ref*>& pool() {
    // Never destroyed: objects still waiting in the pool at exit stay reachable.
    static auto* objects = new std::vector<Ref*>();
    return *objects;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) {
    pool().push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may autorelease more objects; keep draining until the pool is empty.
    std::vector<Ref*> batch;
    while (!pool().empty()) {
        batch.swap(pool());
        for (Ref* object : batch) object->release();
        batch.clear();
    }
}

unsigned AutoreleasePool::size() {
    return static_cast<unsigned>(pool().size());
}

}  // namespace vela
