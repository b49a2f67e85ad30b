// Menus: a node that owns a swallowing touch listener and activates the item under the finger
// when it is lifted over that same item. Items darken while pressed. A disabled (or hidden)
// menu or item takes no touch.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "vela/2d/Layer.h"
#include "vela/2d/Node.h"

namespace vela {

class EventListenerTouchOneByOne;
class Label;
class Touch;

using MenuCallback = std::function<void(Ref* sender)>;

// Binds a member function taking the sender: menuCallback(this, &GameScene::selectUndo).
template <typename T>
MenuCallback menuCallback(T* object, void (T::*method)(Ref*)) {
    return [object, method](Ref* sender) { (object->*method)(sender); };
}

class MenuItem : public Node {
  public:
    const char* getKind() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setCallback(MenuCallback callback) { _callback = std::move(callback); }

    // The touch area grows by w in width and h in height, centred on the item.
    void setTouchMargin(float w, float h) { _touchGrow = Size(w, h); }
    // The touch area grows by x on the left and on the right, y above and below.
    void setTouchPadding(float x, float y) { _touchGrow = Size(2 * x, 2 * y); }
    Size getTouchGrowth() const { return _touchGrow; }
    // The touch area in the parent's (the menu's) space.
    Rect getTouchRect() const;

    // How much the pressed look darkens (each colour component times this).
    static constexpr float PRESSED_DARKEN = 0.7f;

  protected:
    MenuItem();
    MenuCallback _callback;
    bool _selected = false;
    bool _enabled = true;
    Size _touchGrow;
};

// A text item; its content size follows the label's.
class MenuItemLabel : public MenuItem {
  public:
    static MenuItemLabel* create(Label* label, MenuCallback callback);
    const char* getKind() const override { return "MenuItemLabel"; }

    Label* getLabel() const { return _label; }
    // Refits the item to the label after the label's text or size changed.
    void refit();

    std::string getDescriptionText() const override;
    void visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  private:
    MenuItemLabel() = default;
    Label* _label = nullptr;
};

// An item drawn by one node (a sprite), with optional separate pressed and disabled looks;
// without a pressed look the normal one darkens.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    const char* getKind() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    std::string getDescriptionFrame() const override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  private:
    MenuItemSprite() = default;
    void updateImages();
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// Placed at (0, 0), full screen: items are positioned in screen points.
class Menu : public Layer {
  public:
    static Menu* create();
    template <typename... I>
    static Menu* create(I... items) {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    Menu();
    ~Menu() override;
    const char* getKind() const override { return "Menu"; }

    bool initWithArray(const std::vector<MenuItem*>& items);
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    void onEnter() override;
    void onExit() override;

    // The item whose touch area holds a design point, front-most first; null if none.
    MenuItem* getItemForTouch(const Vec2& worldPoint) const;

    // Whether a finger could press `item` now: the menu running, enabled and shown, the item one
    // of its own, shown and enabled, and its touch area at least partly on the visible screen.
    bool canPress(const MenuItem* item) const;
    // A press from a key: activates `item` as a finger lifted over it would, when canPress.
    bool pressItem(MenuItem* item);

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    EventListenerTouchOneByOne* _listener = nullptr;
    MenuItem* _selectedItem = nullptr;
    bool _enabled = true;
    bool _tracking = false;
};

}  // namespace vela
