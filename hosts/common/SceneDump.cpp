/*
 * Writes a scene as text, one JSON object per line for each node, and finds visible nodes by name.
 * Both walks go depth first, a node before its children, and step from a fade into the scene it is
 * showing. Positions pass through ScreenMapping, which turns design points with y upwards into
 * frame pixels with y downwards.
 */
#include "hosts/common/SceneDump.h"

#include <cmath>
#include <cstdio>

#include "vela/2d/Label.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Node.h"
#include "vela/2d/Transition.h"

namespace lanes::host {

// The transform keeps y pointing up, so the flip comes after it: in a frame 640 high, y 100
// becomes 540.
vela::Vec2 ScreenMapping::toScreen(const vela::Vec2& design) const {
    const vela::Vec2 p = designToFrame.apply(design);
    return {p.x, frameHeight - p.y};
}

// The origin moves from the bottom edge to the top one, hence getMaxY(): a rect at y 100, 50 high,
// in a frame of 640 gets y 490.
vela::Rect ScreenMapping::toScreen(const vela::Rect& design) const {
    const vela::Rect r = designToFrame.applyToRect(design);
    return {r.getMinX(), frameHeight - r.getMaxY(), r.size.width, r.size.height};
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes would be negative and fall under the control character
        // test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += ch;  // UTF-8 passes through
                }
        }
    }
    return out + "\"";
}

// At most two decimals, without trailing zeros: 12.50 gives "12.5" and 100.00 gives "100", since
// trimming stops at the point. JSON has no infinity or NaN, so these become 0.
std::string jsonNumber(float value) {
    if (!std::isfinite(value)) return "0";
    // Room for the largest float: 39 digits, a sign, the point, two decimals and the end.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

namespace {

bool isTextNode(const vela::Node& node) {
    return dynamic_cast<const vela::Label*>(&node) || dynamic_cast<const vela::MenuItemLabel*>(&node);
}

// A fade holds its two scenes outside its children; the one on screen is listed under it,
// after its own children, as it is drawn.
const vela::Node* sceneShownBy(const vela::Node& node) {
    const auto* fade = dynamic_cast<const vela::TransitionFade*>(&node);
    if (!fade) return nullptr;
    return fade->isShowingInScene() ? fade->getInScene() : fade->getOutScene();
}

// Lines carry no parent, so a reader rebuilds the tree from their order and depth. Changing the
// order of this walk changes what the dump means.
void dumpTree(const vela::Node& node, int depth, const ScreenMapping& mapping, std::string& out) {
    out += dumpLine(node, depth, mapping);
    out += '\n';
    for (const vela::Node* child : node.getChildren()) dumpTree(*child, depth + 1, mapping, out);
    if (const vela::Node* shown = sceneShownBy(node)) dumpTree(*shown, depth + 1, mapping, out);
}

}  // namespace

// The keys keep a fixed order, and jsonString() escapes line breaks, so a node never takes more
// than one line.
std::string dumpLine(const vela::Node& node, int depth, const ScreenMapping& mapping) {
    const vela::Vec2 anchor = mapping.toScreen(node.convertToWorldSpace(node.getAnchorPointInPoints()));
    const vela::Rect rect = mapping.toScreen(node.getWorldBoundingBox());
    const vela::Color3B color = node.getColor();
    const std::string frame = node.getDescriptionFrame();
    const std::string text = node.getDescriptionText();

    std::string line = "{\"name\":" + jsonString(node.getName());
    line += ",\"kind\":" + jsonString(node.getKind());
    line += ",\"depth\":" + std::to_string(depth);
    line += ",\"x\":" + jsonNumber(anchor.x) + ",\"y\":" + jsonNumber(anchor.y);
    line += ",\"rect\":[" + jsonNumber(rect.origin.x) + "," + jsonNumber(rect.origin.y) + "," +
            jsonNumber(rect.size.width) + "," + jsonNumber(rect.size.height) + "]";
    line += std::string(",\"visible\":") + (node.isVisibleInWorld() ? "true" : "false");
    line += ",\"opacity\":" + std::to_string(node.getDisplayedOpacity());
    line += ",\"color\":[" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
            std::to_string(color.b) + "]";
    line += ",\"frame\":" + (frame.empty() ? std::string("null") : jsonString(frame));
    // An empty label gives "" while a node that cannot show text gives null, so the two can be
    // told apart.
    line += ",\"text\":" + (text.empty() && !isTextNode(node) ? std::string("null") : jsonString(text));
    line += ",\"z\":" + std::to_string(node.getLocalZOrder()) + "}";
    return line;
}

std::string dumpSceneText(const vela::Node& scene, const ScreenMapping& mapping) {
    std::string text;
    dumpTree(scene, 0, mapping, text);
    return text;
}

void dumpScene(const vela::Node& scene, const ScreenMapping& mapping, std::ostream& out) {
    out << dumpSceneText(scene, mapping);
    out.flush();
}

// A hidden node ends the search of its whole subtree, even if a child's own flag is set. With
// duplicate names the first in dump order wins. Ancestors of the given root are not checked.
const vela::Node* findVisibleNode(const vela::Node& root, const std::string& name) {
    if (!root.isVisible()) return nullptr;
    if (root.getName() == name) return &root;
    for (const vela::Node* child : root.getChildren()) {
        if (const vela::Node* found = findVisibleNode(*child, name)) return found;
    }
    const vela::Node* shown = sceneShownBy(root);
    return shown ? findVisibleNode(*shown, name) : nullptr;
}

}  // namespace lanes::host
