// The value language on a store that holds variables, expressions and properties, and a page
// layer with a few tagged nodes. An input that reads as a property list adds its own "variables",
// "expressions" and "properties" as a book's would and gives its "values"; any other input gives one
// text value a line. Each value goes through every typed and bindable reader, and each text also
// names a variable, an expression and a property. The readers never raise and never loop for ever.

#include "Support.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Core/Random.h"
#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scene.h"
#include "Values/BookFacts.h"
#include "Values/Expressions.h"
#include "Values/ValueReaders.h"
#include "Values/ValueScope.h"
#include "Values/VariableStore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using namespace quillon;

namespace {

ValueMap named(const char* key, const char* name, const char* contentKey, Value content) {
    return ValueMap{{key, name}, {contentKey, std::move(content)}};
}

ValueMap operation(const char* type, Value a, Value b = Value()) {
    ValueMap map{{"type", type}, {"a", std::move(a)}};
    if (!b.isNull()) map["b"] = std::move(b);
    return map;
}

// A book open on a page of a minute with a book layer, its clocks a few seconds in and physics on.
struct OpenBook : BookFacts {
    std::shared_ptr<engine::Layer> layer;

    std::optional<Names> bookNames() const override { return Names{"Values", "", ""}; }
    std::optional<float> pageTimeLimit() const override { return 60.0f; }
    float bookClock() const override { return 12.5f; }
    float bookTimeLimit() const override { return -1.0f; }
    float sceneClock() const override { return 2.25f; }
    engine::Vec2 lastTouch() const override { return {0.5f, 0.5f}; }
    engine::Size stageSize() const override { return {1136.0f, 639.0f}; }
    float stageBottom() const override { return 0.0f; }
    PhysicsSettings physicsSettings() const override {
        PhysicsSettings settings;
        settings.enabled = true;
        return settings;
    }
    // No page world here: the names of a body are fuzzed with the world.
    std::optional<std::string> physicsBodyProperty(const std::string&, int) const override {
        return std::nullopt;
    }
    engine::Layer* bookLayer() const override { return layer.get(); }
    engine::Layer* hudLayer() const override { return nullptr; }
};

// The store every input starts from: references of every kind, a map and a list held by
// variables, an expression of each shape, and properties of the tagged nodes. Cycles come from the
// seeds: each read of one follows references up to the limit, which every input would pay for here.
ValueMap startingBook() {
    const ValueMap comparison{{"a", "{score}"}, {"compare", ">="}, {"b", "$sum$"}, {"then", "{names}"}};
    const ValueMap logical{{"if", comparison}, {"else", ValueVector{ValueMap{{"then", "<where>"}}}}};
    return ValueMap{
        {"title", "Values"},
        {"variables",
         ValueVector{
             named("variable", "score", "values", ValueVector{3}),
             named("variable", "names", "values", ValueVector{"ann", "bob", "{score}"}),
             named("variable", "range", "values", ValueVector{"1::{score}"}),
             named("variable", "mixed", "values", ValueVector{1, 2.5, true, "$sum$", "<where>"}),
             named("variable", "place", "values", ValueVector{ValueMap{{"x", "{score}"}, {"y", 0.5}}}),
             named("variable", "path", "values", ValueVector{ValueVector{"{score}", 2}}),
             named("variable", "colour", "values", ValueVector{"255 {score} 0 128"}),
         }},
        {"expressions",
         ValueVector{
             named("expression", "sum", "operator", operation("add", "{score}", 2)),
             named("expression", "ratio", "operator", operation("/", "$sum$", "{range}")),
             named("expression", "choice", "operator", ValueMap{{"type", "logical"}, {"logical", logical}}),
             named("expression", "fact", "operator", operation("factorial", "<where>")),
             named("expression", "draw", "operator", operation("rand", 1, "$sum$")),
         }},
        {"properties",
         ValueVector{
             named("property", "where", "value", ValueMap{{"accessor", "position_x"}, {"tag", 1}}),
             named("property", "seen", "value", ValueMap{{"accessor", "visible"}, {"tag", "{score}"}}),
             named("property", "time", "value", ValueMap{{"accessor", "time_book"}}),
         }},
    };
}

// Direct children of the book layer, which the object properties look among.
std::shared_ptr<engine::Layer> pageLayer() {
    auto layer = engine::Layer::create();
    auto plain = engine::Node::create();
    plain->setPosition({10.0f, 20.0f});
    layer->addChild(plain, 0, 1);
    layer->addChild(engine::LayerColor::create({10, 20, 30, 255}, 40.0f, 30.0f), 0, 2);
    layer->addChild(engine::Sprite::create(), 0, 3);
    auto clipping = engine::ClippingNode::create();
    clipping->addChild(engine::Node::create(), 0, 5);
    layer->addChild(clipping, 0, 4);
    return layer;
}

void readAsValue(const Value& value) {
    std::string text;
    parseValue(value, text);
    parseFloat(value);
    parseInt(value);
    parseBool(value);
    parseString(value);
    parseValueMap(value);
    parseValueVector(value);
    float f = 0;
    int i = 0;
    bool b = false;
    std::string s;
    ValueMap m;
    ValueVector v;
    parseBindableFloat(value, f);
    parseBindableInt(value, i);
    parseBindableBool(value, b);
    parseBindableString(value, s);
    parseBindableValueMap(value, m);
    parseBindableValueVector(value, v);
    if (value.isVector()) {
        const ValueVector& list = value.asValueVector();
        getValueFromVector(list);
        getValueMapValueFromVector(list);
        getValueVectorValueFromVector(list);
        getRandomFloatValueFromVector(list);
        getRandomIntValueFromVector(list);
        getRandomBoolValueFromVector(list);
        getRandomStringValueFromVector(list);
    }
    if (value.isMap()) {
        const ValueMap& map = value.asValueMap();
        std::string chosen;
        parseCompare(map, chosen);
        parseLogical(map);
        float f = 0;
        int i = 0;
        bool b = false;
        ValueMap m;
        ValueVector v;
        for (const auto& [key, entry] : map) {
            readFloat(map, key, f);
            readInt(map, key, i);
            readBool(map, key, b);
            readString(map, key, chosen);
            readValueMap(map, key, m);
            readValueVector(map, key, v);
        }
    }
}

void readAsName(const std::string& text) {
    parseVariable(text);
    parseValueMapVariable(text);
    parseValueVectorVariable(text);
    parseExpression(text);
    parseProperty(text);
    getGlobalProperty(text);
    for (int tag = 0; tag <= 5; ++tag)
        getProperty(text, tag);
    split(text, " ,");
    split(text, ',');
    std::string erased = text;
    removeSubstrs(erased, "{");
    engine::Color4B color;
    engine::Color4F colorF;
    std::vector<int> tint;
    parseRGBAstring(text, color);
    parseRGBAstringF(text, colorF);
    parseRGBAstringForTint(text, tint);
}

void readEverything(const Value& value) {
    readAsValue(value);
    if (value.isString()) readAsName(value.asString());
    if (value.isVector())
        for (const Value& entry : value.asValueVector())
            readAsValue(entry);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::Director::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::bytesOf(data, size);
    engine::Random::shared().seed(1);
    engine::EventDispatcher dispatcher;
    VariableStore store{[&dispatcher]() -> engine::EventDispatcher& { return dispatcher; }};
    OpenBook facts;
    facts.layer = pageLayer();
    const ValueScope scope(store, facts);
    store.loadDefinitions(startingBook());

    ValueVector values;
    if (const auto map = engine::PropertyList::readString(bytes)) {
        store.loadDefinitions(*map);
        if (const auto found = map->find("values"); found != map->end())
            values = parseValueVector(found->second);
    } else {
        std::istringstream lines{std::string(bytes)};
        for (std::string line; std::getline(lines, line);)
            values.push_back(line);
    }

    for (const Value& value : values)
        readEverything(value);
    for (const auto& [name, variable] : store.globalVariables())
        readAsName(name);
    for (const auto& [name, expression] : store.globalExpressions())
        readAsName(name);
    for (const auto& [name, property] : store.globalProperties())
        readAsName(name);
    return 0;
}
