// Steps every running action once per frame. Actions are retained while they run, and so are
// their targets. Actions added during an update first step on the next update; actions removed
// during an update (a call-back that stops its own sequence) are not stepped again.
#pragma once

#include <cstddef>
#include <vector>

#include "vela/base/Ref.h"

namespace vela {

class Action;
class Node;

class ActionManager : public Ref {
  public:
    ActionManager() = default;
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    // Plays every running action that ends to its end at once, and the ones their call-backs
    // start, until only endless ones run (or `maxPasses` long steps were not enough: false).
    // For a screen laid out again: what was under way is where it was going.
    bool finishEndingActions(int maxPasses = 100000);
    // Whether an action of a target that is not paused runs on the next update.
    bool hasRunningActions() const;

  private:
    struct Entry {
        Action* action;
        Node* target;
        bool dead;
    };
    bool isPaused(const Node* target) const;
    void kill(size_t index);
    void sweep();

    std::vector<Entry> _entries;
    std::vector<Entry> _pending;  // added while updating
    std::vector<Node*> _paused;
    std::vector<Entry> _graveyard;  // dead entries waiting for release
    std::vector<Entry> _releasing;
    bool _updating = false;
    bool _sweeping = false;
};

}  // namespace vela
