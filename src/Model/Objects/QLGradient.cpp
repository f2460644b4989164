/*
 * Reads a gradient's colours and direction from a value map, builds an engine layer from them, and
 * later changes that layer in place when a bound variable or a tracked property changes. Parsing
 * fills the fields and registers the listeners; building hands the fields to a new layer and keeps
 * only a weak reference to it. Later changes go through that reference, so they need a build first
 * and have no effect once the layer has gone.
 */
#include "Model/Objects/QLGradient.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/LayerGradient.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/TrackedSetters.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"
#include "Values/VariableStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillon {

using engine::ValueMap;

namespace {

// These two match the initial colours of GradientFields, so that a missing key and a text that is
// no colour give the same picture. Change them together.
constexpr engine::Color4B defaultStart{0, 0, 0, 255};
constexpr engine::Color4B defaultEnd{0, 0, 0, 0};

engine::Color4B colourOr(const std::string& text, engine::Color4B fallback) {
    // The text is parsed into a local, so that whatever a failed parse leaves there does not reach
    // the caller.
    engine::Color4B colour;
    return parseRGBAstring(text, colour) ? colour : fallback;
}

// A tracked colour component: the low eight bits of the number's whole part; below zero it is 0.
std::uint8_t componentByte(const std::string& text) {
    const double number = valuetext::toFloat(text);
    // Written as a negated comparison so that a value that is not a number gives 0 too; testing
    // for number <= 0 would let it through to the cast.
    if (!(number > 0.0)) return 0;
    // The remainder is taken before the cast, because converting a double too large for the
    // integer type is undefined. 300.7 is cut to 300 and gives 44; 256 gives 0.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(std::fmod(std::trunc(number), 256.0)));
}

// The layer takes colour and opacity apart, so a four-part colour needs both calls; without the
// second the old opacity would stay.
void setStart(engine::LayerGradient& layer, engine::Color4B colour) {
    layer.setStartColor({colour.r, colour.g, colour.b});
    layer.setStartOpacity(colour.a);
}
void setEnd(engine::LayerGradient& layer, engine::Color4B colour) {
    layer.setEndColor({colour.r, colour.g, colour.b});
    layer.setEndOpacity(colour.a);
}

// One component of a layer colour, the others as the layer has them.
template <std::uint8_t engine::Color3B::*Component>
void startComponent(engine::LayerGradient& layer, const std::string& value) {
    // The colour is read from the layer, changed in one member and written back whole. The
    // template argument picks the member, so one body serves red, green and blue.
    engine::Color3B colour = layer.getStartColor();
    colour.*Component = componentByte(value);
    layer.setStartColor(colour);
}
template <std::uint8_t engine::Color3B::*Component>
void endComponent(engine::LayerGradient& layer, const std::string& value) {
    engine::Color3B colour = layer.getEndColor();
    colour.*Component = componentByte(value);
    layer.setEndColor(colour);
}

const Setter<engine::LayerGradient> trackedNames[] = {
    {"start_color_r", startComponent<&engine::Color3B::r>},
    {"start_color_g", startComponent<&engine::Color3B::g>},
    {"start_color_b", startComponent<&engine::Color3B::b>},
    {"start_color_a",
     [](engine::LayerGradient& layer, const std::string& v) { layer.setStartOpacity(componentByte(v)); }},
    {"end_color_r", endComponent<&engine::Color3B::r>},
    {"end_color_g", endComponent<&engine::Color3B::g>},
    {"end_color_b", endComponent<&engine::Color3B::b>},
    {"end_color_a",
     [](engine::LayerGradient& layer, const std::string& v) { layer.setEndOpacity(componentByte(v)); }},
    {"vector_x",
     [](engine::LayerGradient& layer, const std::string& v) {
         // The vector is set as a whole, so the component that is not tracked is read back from
         // the layer.
         layer.setVector({valuetext::toFloat(v), layer.getVector().y});
     }},
    {"vector_y",
     [](engine::LayerGradient& layer, const std::string& v) {
         layer.setVector({layer.getVector().x, valuetext::toFloat(v)});
     }},
};

// A side that is not a number, below 0 or past the limit is held at the nearest sound value, with a line.
engine::Size heldSize(engine::Size size) {
    const auto held = [](float side) {
        // The negated test also catches a side that is not a number and holds it at 0, as it does
        // a side of -5.
        if (!(side >= 0.0f)) return 0.0f;
        return std::min(side, engine::limits::maxEffectSide);
    };
    const engine::Size sound{held(size.width), held(size.height)};
    if (!(sound == size))
        engine::log("gradient size %g x %g points held at %g x %g", size.width, size.height, sound.width,
                    sound.height);
    return sound;
}

} // namespace

// Virtual calls in a destructor do not reach a derived class, so the class whose setup runs is
// named outright.
QLGradient::~QLGradient() { QLGradient::setup(); }

std::shared_ptr<QLGradient> QLGradient::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLGradient>(map, book);
}

void QLGradient::setup() {
    QLObject::setup();
    gradient_ = {};
    // The reference is weak: resetting it forgets the layer but does not destroy it.
    layer_.reset();
    finishing_.release();
}

void QLGradient::cleanup() {
    QLObject::cleanup();
    setup();
}

bool QLGradient::parseAndUpdateFromValueMap(const ValueMap& map) {
    // The base reads first, and its refusal ends the read before the gradient's own fields are
    // reset here.
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    gradient_ = {};
    // Without a "vector" the gradient runs along x. The stage width set here also stands for x
    // when the map gives only y.
    gradient_.vector = {book().getBookSize().width, 0.0f};
    return guardedRead(__PRETTY_FUNCTION__, [&] {
        std::string text;
        if (const auto found = map.find("start_color"); found != map.end()) {
            // The text is filled while the argument is evaluated, so it is ready for colourOr on
            // the next line. The property name must stay equal to the one that
            // onBoundVariableChanged compares with.
            addListener(parseBindableString(found->second, text), "start_color");
            gradient_.startColor = colourOr(text, defaultStart);
        }
        if (const auto found = map.find("end_color"); found != map.end()) {
            addListener(parseBindableString(found->second, text), "end_color");
            gradient_.endColor = colourOr(text, defaultEnd);
        }
        if (const auto found = map.find("vector"); found != map.end()) {
            ValueMap vector;
            addListener(parseBindableValueMap(found->second, vector), "vector");
            readFloat(vector, "x", gradient_.vector.x);
            readFloat(vector, "y", gradient_.vector.y);
            // Read once for each component, so that a random range gives each its own value.
            if (const auto both = vector.find("xy"); both != vector.end()) {
                // Read after "x" and "y", so "xy" wins over both when a map holds all three.
                gradient_.vector.x = parseFloat(both->second);
                gradient_.vector.y = parseFloat(both->second);
            }
        }
        parseAndUpdateSize(getobjectMap());
    });
}

std::shared_ptr<engine::Node> QLGradient::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    auto layer = engine::LayerGradient::create(gradient_.startColor, gradient_.endColor, gradient_.vector);
    DisplayNode::place(*this, *layer, picturePlacement);
    layer->setContentSize(heldSize(getAbsoluteSize()));
    // Remembered here because the node that finish returns may be a wrapper and not the gradient
    // layer.
    layer_ = layer;
    return finishing_.finish(*this, layer);
}

void QLGradient::setOnLeave(engine::Layer& layer) {
    QLObject::setOnLeave(layer);
    finishing_.leave(layer);
}

void QLGradient::onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                        const std::string& property) {
    // Only the three gradient settings are handled below; every other property is left to the
    // base.
    if (property != "start_color" && property != "end_color" && property != "vector")
        return QLObject::onBoundVariableChanged(event, variable, property);
    const auto layer = getGradientLayer();
    // Before a build there is nothing to change.
    if (!getNode() || !layer) return;
    const auto& variables = book().variables().globalVariables();
    const auto found = variables.find(variable);
    if (found == variables.end()) return;
    // A copy: picking a value may evaluate book values, which must not see the list change under them.
    const engine::ValueVector values = found->second;
    // The change applies at once, whatever delay or duration the event carries.
    if (property == "vector") {
        const engine::Size stage = book().getBookSize();
        const ValueMap vector = getValueMapValueFromVector(values);
        // Each change starts from the default direction and not from the layer's present one. On a
        // stage of 1000 x 800, x 0.5 with y 0.25 gives (500, 200), while y 0.25 alone gives (1000,
        // 200).
        engine::Vec2 direction{stage.width, 0.0f};
        if (const auto x = vector.find("x"); x != vector.end())
            direction.x = stage.width * parseFloat(x->second);
        if (const auto y = vector.find("y"); y != vector.end())
            direction.y = stage.height * parseFloat(y->second);
        if (const auto both = vector.find("xy"); both != vector.end()) {
            // Parsed once, unlike in the first read, so both components share one factor. It
            // replaces what "x" and "y" gave.
            const float xy = parseFloat(both->second);
            direction = {stage.width * xy, stage.height * xy};
        }
        layer->setVector(direction);
    } else if (property == "start_color") {
        // A text that is no colour puts the default on the layer; the colour shown before is not
        // kept.
        setStart(*layer, colourOr(getRandomStringValueFromVector(values), defaultStart));
    } else {
        setEnd(*layer, colourOr(getRandomStringValueFromVector(values), defaultEnd));
    }
}

void QLGradient::trackProperties(std::string name, std::string value) {
    // The base gets every name, even while there is no layer; a name missing from the table then
    // has no further effect here.
    QLObject::trackProperties(name, value);
    const auto layer = getGradientLayer();
    if (!layer) return;
    if (const auto* setter = findSetter(trackedNames, name)) setter->apply(*layer, value);
}

} // namespace quillon
