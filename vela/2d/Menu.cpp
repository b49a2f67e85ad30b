/*
 * Turns touches into presses of menu items and runs the callback of the item that ends up pressed.
 * A menu builds one touch listener in initWithArray, registers it on entering the scene, and drops
 * it when destroyed; its handlers share _selectedItem, the item now showing as pressed, and
 * _tracking, which says a touch is being followed. The item's own flags drive its look: the visit
 * overrides darken it for the length of one draw, and sprite items may swap images instead.
 * Anything that ends a press early, such as disabling, removal or exit, has to clear both menu
 * fields, because _selectedItem holds no reference.
 */
#include "vela/2d/Menu.h"

#include "vela/2d/Label.h"
#include "vela/base/Director.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

namespace vela {

// --- MenuItem

MenuItem::MenuItem() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeColor = true;
    _cascadeOpacity = true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove this item (or replace the scene); keep it alive until it returns.
    retain();
    // Call a copy, since the callback may call setCallback on this item and so replace the
    // function object while it is running.
    MenuCallback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected() {
    changeTo(_selected, true);
}
void MenuItem::unselected() {
    changeTo(_selected, false);
}

// Disabling also drops the pressed state, so an item switched off under a finger does not stay
// dark. It writes the flag directly rather than through the virtual unselected(), so a subclass
// that shows the state by other means must refresh itself, as MenuItemSprite does.
void MenuItem::setEnabled(bool enabled) {
    changeTo(_enabled, enabled);
    if (!enabled) changeTo(_selected, false);
}

Rect MenuItem::getTouchRect() const {
    const Rect box = getBoundingBox();
    // Half the growth goes on each side: a box from x 100 to 150 with a growth of 20 gives 90 to
    // 160.
    return Rect(box.getMinX() - _touchGrow.width / 2.0f, box.getMinY() - _touchGrow.height / 2.0f,
                box.size.width + _touchGrow.width, box.size.height + _touchGrow.height);
}

// Pressed items draw with their colour darkened; the children follow through the colour cascade.
namespace {
// Draws with the colour changed in place and then puts it back, so getColor() gives the undarkened
// colour outside a visit. The plain assignments bypass changeTo on purpose: going through it would
// mark the frame for redrawing on every draw of a pressed item.
template <typename Visit>
void visitPressed(Color3B& color, bool pressed, Visit visit) {
    if (!pressed) {
        visit();
        return;
    }
    const Color3B saved = color;
    color = saved.scaled(MenuItem::PRESSED_DARKEN);
    visit();
    color = saved;
}
}  // namespace

// --- MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Label* label, MenuCallback callback) {
    if (!label) return nullptr;
    auto* item = new MenuItemLabel();
    item->_label = label;
    item->_callback = std::move(callback);
    // With anchor and position both at zero the label's lower-left corner sits on the item's, so
    // the two rectangles coincide once refit() has copied the size.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(0, 0));
    item->addChild(label);
    item->refit();
    item->autorelease();
    return item;
}

// getTouchRect() works from the content size, so after a text change the touch area stays the old
// one until this runs, either by a direct call or at the next visit.
void MenuItemLabel::refit() {
    if (_label) setContentSize(_label->getContentSize());
}

std::string MenuItemLabel::getDescriptionText() const {
    return _label ? _label->getString() : std::string();
}

void MenuItemLabel::visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
                          const Color3B& parentColor) {
    // The label may have changed its text since; keep the item (and its touch area) around it.
    if (_label && _label->getContentSize() != _contentSize) refit();
    visitPressed(_color, _selected,
                 [&] { MenuItem::visit(context, parentToWorld, parentOpacity, parentColor); });
}

// --- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    if (!normal) return nullptr;
    auto* item = new MenuItemSprite();
    item->_callback = std::move(callback);
    for (Node* image : {normal, selected, disabled}) {
        if (!image) continue;
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        item->addChild(image);
    }
    item->_normal = normal;
    item->_selectedImage = selected;
    item->_disabled = disabled;
    // Only the normal image sets the size; a larger pressed or disabled image does not widen the
    // touch area.
    item->setContentSize(normal->getContentSize());
    item->updateImages();
    item->autorelease();
    return item;
}

std::string MenuItemSprite::getDescriptionFrame() const {
    return _normal ? _normal->getDescriptionFrame() : std::string();
}

// Shows exactly one of the images. The disabled look wins over the pressed one, and a state
// without its own image falls through to the next choice, ending at the normal image. It reads
// _enabled and _selected, so callers must let the base class update those first.
void MenuItemSprite::updateImages() {
    Node* shown = _normal;
    if (!_enabled && _disabled)
        shown = _disabled;
    else if (_selected && _selectedImage)
        shown = _selectedImage;
    for (Node* image : {_normal, _selectedImage, _disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
                           const Color3B& parentColor) {
    // With its own pressed image the item shows that instead of darkening.
    visitPressed(_color, _selected && !_selectedImage,
                 [&] { MenuItem::visit(context, parentToWorld, parentOpacity, parentColor); });
}

// --- Menu

Menu::Menu() {
    _cascadeColor = true;
    _cascadeOpacity = true;
}

Menu::~Menu() {
    // The listener's handlers hold a bare pointer to this menu, so it must leave the dispatcher
    // before the menu is gone. The release gives back the reference taken in initWithArray.
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
    }
}

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        // The listener is made only after Layer::init() succeeds, so the destructor finds none to
        // remove here.
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    for (MenuItem* item : items)
        if (item) addChild(item);
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    _listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    _listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    _listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    return true;
}

void Menu::addChild(Node* child) {
    Layer::addChild(child);
}
void Menu::addChild(Node* child, int z) {
    Layer::addChild(child, z);
}
void Menu::addChild(Node* child, int z, int tag) {
    Layer::addChild(child, z, tag);
}
void Menu::addChild(Node* child, int z, const std::string& name) {
    Layer::addChild(child, z, name);
}

// The pressed item is let go before the base class removes it, because the removal may free it and
// _selectedItem would then dangle. With _tracking off, the rest of that touch does nothing.
void Menu::removeChild(Node* child, bool cleanup) {
    if (child == _selectedItem) {
        _selectedItem->unselected();
        _selectedItem = nullptr;
        _tracking = false;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled && _selectedItem) {
        _selectedItem->unselected();
        _selectedItem = nullptr;
    }
    // Clearing this abandons the touch in progress; enabling the menu again before the finger
    // lifts does not resume it.
    if (!enabled) _tracking = false;
}

void Menu::onEnter() {
    Layer::onEnter();
    // A menu can enter more than once in its life, so an already registered listener is not added
    // a second time.
    if (_listener && !_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onExit() {
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem = nullptr;
    }
    _tracking = false;
    Layer::onExit();
}

// Walks the children backwards, since the last drawn is in front. The point is first brought into
// the menu's space, the space getTouchRect() uses. Hidden or disabled items are passed over rather
// than blocking, so an item behind one can still be hit. The index test decrements after
// comparing, which keeps the unsigned counter from wrapping: three children give 2, 1, 0.
MenuItem* Menu::getItemForTouch(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const std::vector<Node*>& children = getChildren();
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getTouchRect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::canPress(const MenuItem* item) const {
    if (!item || item->getParent() != this || !_enabled || !isRunning() || !isVisibleInWorld()) return false;
    if (!item->isVisible() || !item->isEnabled()) return false;
    const Rect area = getNodeToWorldTransform().applyToRect(item->getTouchRect());
    Director* director = Director::getInstance();
    const Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    // The comparisons are strict, so an area that merely touches the screen's edge is off screen:
    // with the left edge at 0, a right side at 0 fails and one at 1 passes.
    return area.getMaxX() > screen.getMinX() && area.getMinX() < screen.getMaxX() &&
           area.getMaxY() > screen.getMinY() && area.getMinY() < screen.getMaxY();
}

bool Menu::pressItem(MenuItem* item) {
    if (!canPress(item)) return false;
    // The callback may drop the last reference to this menu. True is returned even when the item
    // has no callback to run.
    retain();
    item->activate();
    release();
    return true;
}

bool Menu::onTouchBegan(Touch* touch) {
    // getItemForTouch() checks only each item's own visibility, so hidden ancestors have to be
    // ruled out here.
    if (!_enabled || !isVisibleInWorld()) return false;
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (!item) return false;
    // A new press takes over from any press whose end we never heard.
    if (_selectedItem && _selectedItem != item) _selectedItem->unselected();
    _selectedItem = item;
    _selectedItem->selected();
    _tracking = true;
    return true;
}

// _selectedItem may become null while tracking goes on. Press A, slide into a gap and A is let go;
// slide on to B and B is pressed, and lifting there activates B.
void Menu::onTouchMoved(Touch* touch) {
    if (!_tracking) return;
    MenuItem* item = _enabled ? getItemForTouch(touch->getLocation()) : nullptr;
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!_tracking) return;
    // The press state is cleared before the callback runs, because the callback may remove items,
    // disable the menu or leave the scene, and those paths look at the same fields.
    _tracking = false;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    if (!item) return;
    item->unselected();
    // Released over the pressed item, with menu and item still on.
    if (_enabled && item->isEnabled() && getItemForTouch(touch->getLocation()) == item) {
        retain();
        item->activate();
        release();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _tracking = false;
}

}  // namespace vela
