/*
 * Turns finger reports into draw nodes added under the object's node. Placing the object reads the
 * brush settings, binds them to variables and attaches the recognizer. The start handler sets
 * startPoint, and each segment drawn in progress moves it on, so the pieces join up. A change of a
 * bound variable is written into the same fields that the handlers read. The bindings are
 * registered with the book's variables, outside this object, so leaving the page, cleaning up and
 * destruction all release them.
 */
#include "Model/Interactions/QLDrawInteraction.h"

#include "Engine/Nodes/DrawNode.h"
#include "Engine/Scene/Node.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/DrawnChildren.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

constexpr engine::Color4F opaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

engine::Color4F colourOf(const std::string& text) {
    engine::Color4F colour = opaqueBlack;
    // Black is set again on failure, so the result does not depend on what the reader left in the
    // colour.
    if (!parseRGBAstringF(text, colour)) colour = opaqueBlack;
    return colour;
}

} // namespace

QLDrawInteraction::QLDrawInteraction(RunningBook& book, const engine::ValueMap& map)
    : QLDrawInteraction(book) {
    initWithValueMap(map);
}

QLDrawInteraction::~QLDrawInteraction() {
    // The bindings are released in the body, while the members and the base, which supplies
    // book(), still exist.
    removeListeners();
    QLDrawInteraction::setup();
}

void QLDrawInteraction::cleanup() {
    removeListeners();
    QLInteraction::cleanup();
    setup();
}

void QLDrawInteraction::setup() {
    QLInteraction::setup();
    draw_ = {};
}

bool QLDrawInteraction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLInteraction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        draw_.startPoint = {};
        draw_.endPoint = {0.1f, 0.1f};
        startDrawActions_ = readActions(map, "start_draw_actions");
        whileDrawActions_ = readActions(map, "while_draw_actions");
        endDrawActions_ = readActions(map, "end_draw_actions");
    });
    if (!read) cleanup();
    return read;
}

void QLDrawInteraction::setOnNode(engine::Node& node) {
    QLInteraction::setOnNode(node);
    // Each placing starts from these defaults, so a value that a variable set during an earlier
    // placing does not carry over when the map lacks the key.
    draw_.stroke = 4;
    draw_.color = opaqueBlack;
    const engine::ValueMap& map = getInteractionMap();
    if (!map.empty()) {
        // A key that fails leaves those after it at their defaults; what was read stays.
        guardedRead(__PRETTY_FUNCTION__, [&] {
            // The reader writes the value straight into the field and returns the name of the
            // variable behind it, which is empty for a plain value; addListener then binds
            // nothing.
            if (const auto stroke = map.find("stroke"); stroke != map.end())
                addListener(parseBindableInt(stroke->second, draw_.stroke), "stroke");
            if (const auto color = map.find("color"); color != map.end()) {
                std::string text;
                addListener(parseBindableString(color->second, text), "color");
                draw_.color = colourOf(text);
            }
            // The default changes here from the struct's 0.1 to 1: a map without "rate" ends with
            // 1, while an empty map never gets this far and keeps what the field held.
            draw_.rate = 1.0f;
            if (const auto rate = map.find("rate"); rate != map.end())
                addListener(parseBindableFloat(rate->second, draw_.rate), "rate");
        });
    }
    // This stands outside the guarded read, so an object whose settings fail to read can still be
    // painted on.
    followFingerOn(*this, node);
}

void QLDrawInteraction::setOnLeave(engine::Layer&) {
    removeListeners();
    if (const auto node = getNode()) removeDrawnChildren(*node);
}

void QLDrawInteraction::gestureStartHandler(Gesture* gesture) {
    run(startDrawActions_);
    // The node is looked up after the list has run, because the actions may have taken it away.
    // The closure made by bindHandlers holds the interaction itself during the call.
    const auto node = getNode();
    if (!node || !gesture) return;
    draw_.startPoint = pointInNode(*node, gesture->location);
}

void QLDrawInteraction::gestureProgressHandler(Gesture* gesture) {
    run(whileDrawActions_);
    const auto node = getNode();
    if (!node || !gesture) return;
    draw_.endPoint = pointInNode(*node, gesture->location);
    // Points are clamped to the node's box, so a finger sliding outside it can give the same point
    // twice. In a box 100 wide, x at 120 and then 130 both become 100, and with y unchanged
    // nothing is added.
    if (draw_.endPoint == draw_.startPoint) return;
    drawSegment(draw_.startPoint, draw_.endPoint, static_cast<float>(draw_.stroke), draw_.color);
    draw_.startPoint = draw_.endPoint;
}

void QLDrawInteraction::gestureEndHandler(Gesture* gesture) {
    run(endDrawActions_);
    const auto node = getNode();
    if (!node || !gesture) return;
    draw_.endPoint = pointInNode(*node, gesture->location);
    const float width = static_cast<float>(draw_.stroke);
    if (draw_.endPoint == draw_.startPoint) {
        drawDot(draw_.endPoint, width, draw_.color);
    } else {
        drawSegment(draw_.startPoint, draw_.endPoint, width, draw_.color);
    }
}

void QLDrawInteraction::drawSegment(engine::Vec2 from, engine::Vec2 to, float width,
                                    engine::Color4F color) const {
    const auto node = getNode();
    if (!node) return;
    auto stroke = engine::DrawNode::create();
    // The segment is drawn relative to its first point and the draw node is moved there: from (10,
    // 20) to (13, 24) gives a node at (10, 20) with a line from (0, 0) to (3, 4). The engine takes
    // a radius, so a stroke of 4 is passed as 2.
    stroke->drawSegment({0.0f, 0.0f}, to - from, width * 0.5f, color);
    stroke->setPosition(from);
    node->addChild(stroke);
}

void QLDrawInteraction::drawDot(engine::Vec2 at, float width, engine::Color4F color) const {
    const auto node = getNode();
    if (!node) return;
    auto dot = engine::DrawNode::create();
    dot->drawDot({0.0f, 0.0f}, width * 0.5f, color);
    dot->setPosition(at);
    node->addChild(dot);
}

void QLDrawInteraction::addListener(const std::string& variable, const std::string& property) {
    if (variable.empty()) return;
    // Held weakly, so that a listener does not keep the interaction alive. The pointer is empty
    // until a shared_ptr owns the object, which is why binding waits for setOnNode and is not done
    // while the constructor reads the map.
    const std::weak_ptr<QLInteraction> self = weak_from_this();
    bindings_.bind(book().variables(), variable, getReferenceObjectTag(),
                   [self, variable, property](engine::EventCustom*) {
                       if (const auto held = std::static_pointer_cast<QLDrawInteraction>(self.lock()))
                           held->onBoundVariableChanged(variable, property);
                   });
}

void QLDrawInteraction::onBoundVariableChanged(const std::string& variable, const std::string& property) {
    const auto variables = book().variables().getGlobalVariables();
    const auto found = variables.find(variable);
    const engine::ValueVector values = found == variables.end() ? engine::ValueVector{} : found->second;
    // These names must match the ones setOnNode passes to addListener; a name without a branch
    // here is ignored.
    if (property == "stroke") {
        setStroke(getRandomIntValueFromVector(values));
    } else if (property == "rate") {
        setRate(getRandomFloatValueFromVector(values));
    } else if (property == "color") {
        setColor(colourOf(getRandomStringValueFromVector(values)));
    }
}

void QLDrawInteraction::removeListeners() { bindings_.release(book().variables()); }

} // namespace quillon
