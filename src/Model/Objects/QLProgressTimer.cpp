/*
 * Shows progress as a background picture, a bar and a text label inside one container, and starts
 * action lists as the percentage rises. Reading the map fills progress_ and binds a variable;
 * getDisplayingNode builds the parts, using built-in maps where the book names none;
 * createDisplayingNode then runs the lists already due. A change of the bound variable goes
 * through showPercent, which updates timer, shader and label, and then checkProgress, which comes
 * second because it reads the percentage back from the timer. The names in trackedFields change
 * stored fields only, while a tracked "percent" shows at once.
 */
#include "Model/Objects/QLProgressTimer.h"

#include "Engine/Actions/Fade.h"
#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/ProgramState.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace quillon {

using engine::Node;
using engine::ValueMap;

namespace {

constexpr float fadeInSeconds = 0.5f;

// What the parts are made of when the book names none: the app's own pictures and a plain label.
ValueMap builtInBackground() {
    return {{"type", "image"}, {"image_path", "loading_background.jpg"}, {"local_path", true}};
}
ValueMap builtInBar() { return {{"type", "image"}, {"image_path", "loading_bar.jpg"}, {"local_path", true}}; }
ValueMap builtInText() { return {{"type", "text"}, {"text", "0%"}, {"font_size", 36}}; }

// The node an inner object builds for its map; the object itself goes when its node is made.
std::shared_ptr<Node> innerNode(RunningBook& book, const ValueMap& map) {
    const auto object = QLObjectFactory::createWithValueMap(book, map);
    return object ? object->getDisplayingNode() : nullptr;
}

// A percentage key or tracked value: the whole number of its leading digits.
float wholePercent(const std::string& text) { return static_cast<float>(valuetext::toInt(text)); }

// The whole part of the percentage, cut toward zero, followed by "%".
std::string percentText(float percent) {
    // Converting NaN or a number too large for long long is undefined, so the first becomes 0 and
    // the second is held to 1e15 before the cast. 99.9 gives "99%" and -0.5 gives "0%".
    const double whole = std::isfinite(percent) ? std::trunc(std::clamp<double>(percent, -1e15, 1e15)) : 0.0;
    return std::to_string(static_cast<long long>(whole)) + "%";
}

// The label that a text object built: the node itself, or the label inside its clipping node.
std::shared_ptr<engine::Label> labelIn(const std::shared_ptr<Node>& node) {
    if (!node) return nullptr;
    if (auto label = std::dynamic_pointer_cast<engine::Label>(node)) return label;
    // Looks one level down only, and the first label found is taken.
    for (const auto& child : node->getChildren()) {
        if (auto label = std::dynamic_pointer_cast<engine::Label>(child)) return label;
    }
    return nullptr;
}

// Does nothing without a picture or without a program state on it, so callers may pass a
// background that has gone.
void setInputParam(const std::shared_ptr<Node>& picture, float value) {
    if (auto* state = picture ? picture->getProgramState() : nullptr) state->setUniform("inputParamX", value);
}

// One row for each tracked name. The lambdas capture nothing, which lets them convert to plain
// function pointers.
struct TrackedField {
    std::string_view name;
    void (*set)(QLProgressTimer& progress, const std::string& value);
};

// Wrapped in a Value so that tracked text is read by parseBool, like any other value.
bool truth(const std::string& value) { return parseBool(engine::Value(value)); }

// Stored for the next build; the nodes on the stage keep what they have.
const TrackedField trackedFields[] = {
    {"show_text", [](QLProgressTimer& p, const std::string& v) { p.setShowText(truth(v)); }},
    {"show_bar", [](QLProgressTimer& p, const std::string& v) { p.setShowBar(truth(v)); }},
    {"reverse", [](QLProgressTimer& p, const std::string& v) { p.setReverse(truth(v)); }},
    {"rate_x",
     [](QLProgressTimer& p, const std::string& v) {
         // The setter takes both axes, so the other one is read back and passed along unchanged.
         p.setRate({valuetext::toFloat(v), p.getRate().y});
     }},
    {"rate_y",
     [](QLProgressTimer& p, const std::string& v) {
         p.setRate({p.getRate().x, valuetext::toFloat(v)});
     }},
    {"mid_point_x",
     [](QLProgressTimer& p, const std::string& v) {
         p.setMidPoint({valuetext::toFloat(v), p.getMidPoint().y});
     }},
    {"mid_point_y",
     [](QLProgressTimer& p, const std::string& v) {
         p.setMidPoint({p.getMidPoint().x, valuetext::toFloat(v)});
     }},
    // Nothing is bound or unbound here.
    {"bind_variable", [](QLProgressTimer& p, const std::string& v) { p.setBindVariable(v); }},
};

// "x", "y", and last "xy" for both.
void readPoint(const ValueMap& map, engine::Vec2& point) {
    // An axis the map does not name keeps the value already in point, so the caller's defaults
    // survive.
    readFloat(map, "x", point.x);
    readFloat(map, "y", point.y);
    if (const auto both = map.find("xy"); both != map.end()) point.x = point.y = parseFloat(both->second);
}

} // namespace

// Holds only until a map is read: parseAndUpdateFromValueMap puts "progress" in its place, and
// "bind" may replace that.
QLProgressTimer::QLProgressTimer(RunningBook& book) : QLObject(book) { progress_.bindVariable = "percent"; }

QLProgressTimer::~QLProgressTimer() { QLProgressTimer::setup(); }

std::shared_ptr<QLProgressTimer> QLProgressTimer::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLProgressTimer>(map, book);
}

void QLProgressTimer::setup() {
    QLObject::setup();
    // Also lets go of a preset background and of action lists that have not run yet.
    progress_ = {};
}

void QLProgressTimer::cleanup() {
    QLObject::cleanup();
    setup();
}

bool QLProgressTimer::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    // Starts from the defaults, so nothing of an earlier map, such as its pending action lists,
    // mixes with this one.
    progress_ = {};
    progress_.bindVariable = "progress";
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        readValueMap(map, "background", progress_.background);
        readValueMap(map, "bar", progress_.bar);
        // Giving a "text" map turns the label on. "show_text" is read after it and has the last
        // word: a text map with "show_text" false shows no label.
        if (readValueMap(map, "text", progress_.text)) progress_.showText = true;
        readBool(map, "show_text", progress_.showText);
        readBool(map, "show_bar", progress_.showBar);
        readBool(map, "fade_in", progress_.fadeIn);
        readString(map, "bind", progress_.bindVariable);
        std::string kind;
        if (readString(map, "timer_type", kind) && kind == "radial")
            progress_.progressTimerType = radialTimer;
        readProgressActions(map);
        ValueMap point;
        if (readValueMap(map, "mid_point", point)) readPoint(point, progress_.midPoint);
        // Emptied so that no key of "mid_point" can carry over into "rate".
        point = {};
        if (readValueMap(map, "rate", point)) readPoint(point, progress_.rate);
        readBool(map, "reverse", progress_.reverse);
        readFloat(map, "initial_percent", progress_.initialPercent);
    });
    if (!read) return false;
    // Comes after the guarded reading because "bind" may have changed the name, and a failed
    // reading must bind nothing. Whatever the variable is called, its changes arrive under the
    // property "percent".
    addListener(progress_.bindVariable, "percent");
    return true;
}

void QLProgressTimer::readProgressActions(const ValueMap& map) {
    ValueMap entries;
    if (!readValueMap(map, "progress_actions", entries)) return;
    for (const auto& [key, list] : entries) {
        // Lists are made while the map is read, not when they fall due. Keys are cut to whole
        // numbers, so "50" and "50.7" both land on 50.
        QLActionPtrVector actions = QLActionFactory::createListWithValue(book(), list);
        // Two keys of the same whole percentage: the later one in the map's order stands.
        progress_.progressActions[wholePercent(parseString(engine::Value(key)))] = std::move(actions);
    }
}

std::shared_ptr<Node> QLProgressTimer::getBackgroundImage() const {
    // A preset picture comes first; otherwise the one of the last build, if it is still alive.
    if (progress_.presetBackground) return progress_.presetBackground;
    return progress_.backgroundImage.lock();
}

void QLProgressTimer::setBackgroundImage(std::shared_ptr<Node> picture) {
    // The strong pointer keeps a picture that has no parent yet alive until the next build takes
    // it over; the weak one stays behind after that.
    progress_.presetBackground = picture;
    progress_.backgroundImage = picture;
}

std::shared_ptr<Node> QLProgressTimer::makeBackground() {
    if (progress_.background.empty()) progress_.background = builtInBackground();
    // Made in every build, but asked for its node only when no picture is there already.
    const auto object = QLObjectFactory::createWithValueMap(book(), progress_.background);
    std::shared_ptr<Node> picture = getBackgroundImage();
    // The local pointer already owns the picture here. Without it, dropping the preset and then
    // leaving the old parent could destroy the picture before it is returned.
    if (picture) {
        // A picture of an earlier build moves from that build's container into this one.
        progress_.presetBackground.reset();
        picture->removeFromParentAndCleanup(false);
        return picture;
    }
    // May be null, in which case the container is built without a background.
    return object ? object->getDisplayingNode() : nullptr;
}

// Builds the container anew each time; the background may be reused, while bar and label are made
// again. A part that cannot be made is left out and the others still go in.
std::shared_ptr<Node> QLProgressTimer::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    // Applies only when both sides are zero: a size of 0.5 by 0 is kept as it is.
    if (getSize() == engine::Size(0.0f, 0.0f)) setSize({0.25f, 0.1f});

    auto container = Node::create();
    DisplayNode::place(*this, *container, labelPlacement);

    const auto picture = makeBackground();
    progress_.backgroundImage = picture;
    if (picture) {
        if (progress_.fadeIn) {
            // Set before the action starts, so that the picture is not seen at full opacity first.
            // A reused picture fades in again.
            picture->setOpacity(0);
            picture->runAction(engine::FadeIn::create(fadeInSeconds));
        }
        if (!getShader().empty()) {
            // The shader goes on before its input is set, since the input is written to the
            // picture's program state.
            DisplayNode::installShader(*this, *picture);
            setInputParam(picture, 0.0f);
        }
        container->addChild(picture);
    }

    if (progress_.bar.empty()) progress_.bar = builtInBar();
    // Cleared first, so that a bar that fails to build does not leave the timer of an earlier
    // build in use.
    progress_.progressTimer.reset();
    // Without a bar node there is no timer, and then neither bound changes nor action lists have
    // any effect.
    if (const auto barPicture = innerNode(book(), progress_.bar)) {
        auto timer = engine::ProgressTimer::create(
            progress_.showBar ? std::dynamic_pointer_cast<engine::Sprite>(barPicture) : nullptr);
        timer->setType(progress_.progressTimerType == radialTimer ? engine::ProgressTimer::Type::Radial
                                                                  : engine::ProgressTimer::Type::Bar);
        timer->setMidpoint(progress_.midPoint);
        timer->setBarChangeRate(progress_.rate);
        // Sets the timer only; the label keeps its own text until showPercent is called.
        timer->setPercentage(progress_.initialPercent);
        timer->setReverseDirection(progress_.reverse);
        container->addChild(timer);
        progress_.progressTimer = timer;
    }

    progress_.progressLabel.reset();
    if (progress_.showText) {
        if (progress_.text.empty()) progress_.text = builtInText();
        if (const auto labelNode = innerNode(book(), progress_.text)) {
            container->addChild(labelNode);
            // The whole node goes into the container, but only the label within it is remembered,
            // for showPercent to write to.
            progress_.progressLabel = labelIn(labelNode);
        }
    }

    setNode(container);
    return container;
}

std::shared_ptr<Node> QLProgressTimer::createDisplayingNode(Node* parent) {
    auto node = QLObject::createDisplayingNode(parent);
    // Runs what "initial_percent" has already reached: starting at 30 with keys 10, 30 and 50, the
    // lists of 10 and 30 run and 50 waits.
    checkProgress();
    return node;
}

void QLProgressTimer::checkProgress() {
    const auto timer = getProgressTimer();
    if (!getNode() || !timer || progress_.progressActions.empty()) return;
    // Taken out before any runs: a list may change the bound variable, which checks again from inside
    // this loop, and no list may run twice.
    const float reached = timer->getPercentage();
    std::vector<QLActionPtrVector> due;
    auto& pending = progress_.progressActions;
    // Stops at the first key above the percentage, so it relies on ascending keys. A jump from 0
    // to 60 with keys 25, 50 and 75 takes 25 and 50 in that order. What is taken does not come
    // back if the percentage falls and rises again.
    for (auto entry = pending.begin(); entry != pending.end() && entry->first <= reached;) {
        due.push_back(std::move(entry->second));
        entry = pending.erase(entry);
    }
    for (const auto& actions : due) {
        // The handler is copied for the call, so replacing actionsHandler from inside it does not
        // destroy the function that is running. With no handler set, the lists are used up all the
        // same.
        if (const auto handler = actionsHandler) handler(*this, actions);
    }
}

void QLProgressTimer::showPercent(float percent) {
    if (const auto timer = getProgressTimer()) {
        timer->setPercentage(percent);
        // The shader takes a share, not a percentage: 45 becomes 0.45.
        if (!getShader().empty()) setInputParam(progress_.backgroundImage.lock(), percent / 100.0f);
    }
    // Does not depend on the timer, and shows the number as given, not the one the timer holds.
    if (const auto label = getProgressLabel()) label->setString(percentText(percent));
}

void QLProgressTimer::onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                             const std::string& property) {
    if (property != "percent") return QLObject::onBoundVariableChanged(event, variable, property);
    if (!getProgressTimer()) return;
    // The change takes effect at once: its delay and duration do not apply here.
    const auto variables = book().variables().getGlobalVariables();
    const auto found = variables.find(variable);
    // An unknown variable counts as 0. The value is drawn once, so timer, shader and label agree
    // even when the variable holds several.
    showPercent(found == variables.end() ? 0.0f : getRandomFloatValueFromVector(found->second));
    checkProgress();
}

void QLProgressTimer::trackProperties(std::string name, std::string value) {
    QLObject::trackProperties(name, value);
    // The text "62.8" shows as 62. No action list is started from here; checkProgress runs only
    // after a build or a bound change.
    if (name == "percent") return showPercent(wholePercent(value));
    // A name that is not in the table changes nothing here; QLObject has already been given it
    // above.
    for (const auto& field : trackedFields) {
        if (field.name == name) return field.set(*this, value);
    }
}

} // namespace quillon
