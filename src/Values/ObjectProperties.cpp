#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/DrawNode.h"
#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/LayerGradient.h"
#include "Engine/Nodes/Menu.h"
#include "Engine/Nodes/MotionStreak.h"
#include "Engine/Nodes/ParallaxScrollNode.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Nodes/ThumbJoystick.h"
#include "Engine/Scene/Scene.h"
#include "Values/BookFacts.h"
#include "Values/ObjectPropertyGroups.h"
#include "Values/PropertyText.h"
#include "Values/ValueReaders.h"
#include "Values/ValueScope.h"

#include <typeinfo>

namespace quillon {

namespace {

using engine::Node;

// The kinds of node that answer, and which of them bring names of their own. Pictures (sprites), text
// labels, menus, motion streaks, parallax backgrounds, clipping nodes, drawings, gradients and the plain
// nodes and layers that hold a progress bar answer, and so does a joystick's skin; the book's own layers,
// scenes and gesture layers, render textures and bare progress indicators do not.
enum class Kind { None, Plain, Label, Menu, Streak, Parallax, Joystick };

Kind kindOf(const Node& node) {
    if (dynamic_cast<const engine::ThumbJoystickSkinnedBase*>(&node)) return Kind::Joystick;
    if (dynamic_cast<const engine::Label*>(&node)) return Kind::Label;
    if (dynamic_cast<const engine::Menu*>(&node)) return Kind::Menu;
    if (dynamic_cast<const engine::MotionStreak*>(&node)) return Kind::Streak;
    if (dynamic_cast<const engine::ParallaxScrollNode*>(&node)) return Kind::Parallax;
    if (dynamic_cast<const engine::Sprite*>(&node)) return Kind::Plain;
    if (dynamic_cast<const engine::ClippingNode*>(&node)) return Kind::Plain;
    if (dynamic_cast<const engine::DrawNode*>(&node)) return Kind::Plain;
    // These three are bases of classes that do not answer, so only the class itself is admitted.
    const std::type_info& type = typeid(node);
    if (type == typeid(Node) || type == typeid(engine::Layer) || type == typeid(engine::LayerColor) ||
        type == typeid(engine::LayerGradient))
        return Kind::Plain;
    return Kind::None;
}

// Only direct children of a layer are found: the book layer first, then the head-up layer.
Node* nodeWithTag(int tag) {
    const BookFacts* facts = ValueScope::facts();
    if (!facts) return nullptr;
    for (const engine::Layer* layer : {facts->bookLayer(), facts->hudLayer()}) {
        if (!layer) continue;
        if (Node* node = layer->getChildByTag(tag)) return node;
    }
    return nullptr;
}

std::string answer(const std::string& name, int tag) {
    const bool aboutParent = name.find("parent_") != std::string::npos;
    std::string parentName;
    if (aboutParent) {
        parentName = name;
        removeSubstrs(parentName, "parent_");
    }
    const std::string& asked = aboutParent ? parentName : name;

    Node* node = nodeWithTag(tag);
    if (!node) return {};
    if (aboutParent && node->getParent()) node = node->getParent();
    const Kind kind = kindOf(*node);
    if (kind == Kind::None) return {};

    // The body's names come first: those of the object whose tag the answering node carries.
    if (auto physics = objectproperties::physicsProperty(asked, node->getTag())) return std::move(*physics);
    if (auto common = objectproperties::nodeProperty(*node, asked)) return std::move(*common);
    if (kind == Kind::Label) {
        if (auto text = objectproperties::labelProperty(static_cast<const engine::Label&>(*node), asked))
            return std::move(*text);
    }
    // The stick's velocity, each axis -1 to 1.
    if (kind == Kind::Joystick) {
        if (const auto stick = static_cast<const engine::ThumbJoystickSkinnedBase&>(*node).getJoystick()) {
            if (asked == "velocity_x") return propertytext::decimalText(stick->getVelocity().x);
            if (asked == "velocity_y") return propertytext::decimalText(stick->getVelocity().y);
        }
    }
    // Whether the menu takes touches.
    if (kind == Kind::Menu && asked == "enabled")
        return propertytext::integerText(static_cast<const engine::Menu&>(*node).isEnabled());
    if (kind == Kind::Parallax) {
        const engine::Vec2 travelled = static_cast<const engine::ParallaxScrollNode&>(*node).getTravelled();
        if (asked == "travelled_x") return propertytext::decimalText(travelled.x);
        if (asked == "travelled_y") return propertytext::decimalText(travelled.y);
    }
    // The ribbon's width in points.
    if (kind == Kind::Streak && asked == "stroke")
        return propertytext::decimalText(static_cast<const engine::MotionStreak&>(*node).getStroke());
    return {};
}

} // namespace

std::string getProperty(const std::string& name, int tag) {
    if (name.empty() || tag == 0) return {};
    return answer(name, tag);
}

} // namespace quillon
