// What a pop-up reports to the scene that owns it. The sender is always the pop-up itself;
// owners compare it with the pop-ups they hold. Every callback does nothing by default.
#pragma once

namespace vela {
class Ref;
}  // namespace vela

class PopUpDelegate {
  public:
    // No pop-up sends it; owners leave it empty.
    virtual void onPopUpUpdated(vela::Ref* sender, int value) {
        (void)sender;
        (void)value;
    }
    // The close button (CLOSE, CANCEL): hide the pop-up and give input back.
    virtual void onPopUpClosed(vela::Ref* sender) { (void)sender; }
    // A button that asks the owner to act; the index means what the pop-up says it means.
    virtual void onPopUpClicked(vela::Ref* sender, int index) {
        (void)sender;
        (void)index;
    }
    // A value changed inside the pop-up (the lane colour pop-up).
    virtual void onEvent(vela::Ref* sender, int value) {
        (void)sender;
        (void)value;
    }

  protected:
    // Owners are scenes, destroyed as scenes; never through this interface.
    ~PopUpDelegate() = default;
};
