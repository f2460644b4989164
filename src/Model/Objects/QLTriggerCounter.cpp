/*
 * Scores trigger firings or completed goals and shows the result as text or a picture on one item
 * of the menu that the base builds. A refresh compiles the score into text_ and imagePath_, runs
 * the action lists that are due, and then writes to the item; those actions may refresh the
 * counter again before the first refresh ends. Lists that come due while the node has no parent
 * wait in pendingActions_ until the node is on its parent. The counter is registered for updates
 * when it starts and removed when it leaves.
 */
#include "Model/Objects/QLTriggerCounter.h"

#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/Menu.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Services/FileUtils.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/RunningBook.h"
#include "Model/TrackedSetters.h"
#include "Model/Triggers/QLTrigger.h"
#include "Values/PropertyText.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <optional>

namespace quillon {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

bool has(const ValueMap& map, const char* key) { return map.count(key) != 0; }
bool truth(const std::string& text) { return parseBool(Value(text)); }

// Only the fields change: what is shown follows at the next refresh.
const Setter<QLTriggerCounter> trackedNames[] = {
    {"complete_count",
     [](QLTriggerCounter& c, const std::string& v) { c.setCompleteCount(valuetext::toInt(v)); }},
    {"maximum_points",
     [](QLTriggerCounter& c, const std::string& v) { c.setMaximumPoints(valuetext::toInt(v)); }},
    {"decreasing", [](QLTriggerCounter& c, const std::string& v) { c.setDecreasing(truth(v)); }},
    {"completed", [](QLTriggerCounter& c, const std::string& v) { c.setCompleted(truth(v)); }},
    {"is_achievement_counter",
     [](QLTriggerCounter& c, const std::string& v) { c.setIsAchievementCounter(truth(v)); }},
    {"string_template", [](QLTriggerCounter& c, const std::string& v) { c.setStringTemplate(v); }},
    {"counter_template_placeholder",
     [](QLTriggerCounter& c, const std::string& v) { c.setCounterPlaceholder(v); }},
    {"text", [](QLTriggerCounter& c, const std::string& v) { c.setText(v); }},
    {"image_path", [](QLTriggerCounter& c, const std::string& v) { c.setImagePath(v); }},
};

// The item that shows the score: the first child that carries the menu's own tag.
engine::Node* displayItem(const engine::Node& menu) {
    for (const auto& child : menu.getChildren()) {
        // Only direct children are compared. With no match the caller shows nothing, though the
        // score has been compiled and its actions run.
        if (child->getTag() == menu.getTag()) return child.get();
    }
    return nullptr;
}

void showPicture(engine::MenuItemSprite& item, const std::string& path) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(item.getNormalImage())) {
        sprite->setTexture(path);
        return;
    }
    // An item whose first picture could not be loaded gets one now.
    if (item.getNormalImage()) return;
    // If this file cannot be loaded either, the item stays without a picture, and the next refresh
    // with a path tries again.
    if (auto sprite = engine::Sprite::create(path)) {
        item.setNormalImage(sprite);
        item.setSelectedImage(sprite);
    }
}

} // namespace

QLTriggerCounter::~QLTriggerCounter() { QLTriggerCounter::setup(); }

std::shared_ptr<QLTriggerCounter> QLTriggerCounter::createWithValueMap(RunningBook& book,
                                                                       const ValueMap& map) {
    return createFromValueMap<QLTriggerCounter>(map, book);
}

void QLTriggerCounter::setup() {
    QLMenu::setup();
    counter_ = {};
    pendingActions_.clear();
}

void QLTriggerCounter::cleanup() {
    QLMenu::cleanup();
    setup();
}

bool QLTriggerCounter::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLMenu::parseAndUpdateFromValueMap(map)) return false;
    // Every key read here starts from its default; what the build reads, and the completion, stay.
    CounterFields read;
    // These four are carried over because the fresh struct would reset them: the first three are
    // set by getDisplayingNode(), and a lost completion flag would let the complete actions run a
    // second time.
    read.completeCount = counter_.completeCount;
    read.maximumPoints = counter_.maximumPoints;
    read.decreasing = counter_.decreasing;
    read.completed = counter_.completed;
    // The map is kept so that each build can read the count keys from it again.
    read.counterMap = map;
    readValueVector(map, "trigger_names", read.triggerNames);
    readString(map, "counter_template", read.stringTemplate);
    readString(map, "counter_placeholder", read.placeholder);
    readValueVector(map, "complete_actions", read.completeActions);
    readValueVector(map, "increment_actions", read.incrementActions);
    readString(map, "counter_type", read.counterType);
    readValueVector(map, "counter_images", read.counterImages);
    readValueVector(map, "counter_strings", read.counterStrings);
    readBool(map, "is_achievement_counter", read.isAchievementCounter);
    // Assigned in one step at the end, so a reading that raises leaves the counter as it was.
    counter_ = std::move(read);
    return true;
}

std::shared_ptr<engine::Node> QLTriggerCounter::getDisplayingNode() {
    // Read at every build, so that references in them follow.
    if (const ValueMap& map = counter_.counterMap; !map.empty()) {
        // A tracked or set value of these three lasts only until this point of the next build.
        // Without "complete_count" the count is -1, which means no goal. The maximum falls back to
        // the count: "complete_count" 10 alone gives a maximum of 10.
        counter_.completeCount = -1;
        readInt(map, "complete_count", counter_.completeCount);
        counter_.maximumPoints = counter_.completeCount;
        readInt(map, "maximum_points", counter_.maximumPoints);
        counter_.decreasing = false;
        readBool(map, "decreasing", counter_.decreasing);
    }
    auto node = QLMenu::getDisplayingNode();
    // Runs after the base's build because it writes to the item of the finished menu. A node
    // without a parent at this point makes any due actions wait.
    updateCounter();
    return node;
}

std::shared_ptr<engine::Node> QLTriggerCounter::createDisplayingNode(engine::Node* parent) {
    auto node = QLMenu::createDisplayingNode(parent);
    // The base has dealt with the parent by now, so actions held back during the build can run.
    runPendingActions();
    return node;
}

void QLTriggerCounter::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    QLMenu::updateOnLayer(layer, elapsed);
    // A dynamic rebuild refreshes a node that its parent takes only afterwards.
    runPendingActions();
}

void QLTriggerCounter::resetStarted() {
    QLMenu::resetStarted();
    // Without this a counter that completed earlier would return at the top of updateCounter() and
    // stay frozen after a restart.
    counter_.completed = false;
    // The registries take a shared pointer, so an object that no shared pointer owns is not
    // registered.
    const auto owner = weak_from_this().lock();
    if (!owner) return;
    // Shares the owner's reference count but points to this object's protocol base, so no second
    // owner is created.
    const std::shared_ptr<QLTriggerCounterProtocol> self(owner, this);
    if (counter_.isAchievementCounter) {
        book().addAchievementCounter(self);
    } else {
        book().triggers().addTriggerCounter(self);
    }
}

void QLTriggerCounter::setOnLeave(engine::Layer& layer) {
    QLMenu::setOnLeave(layer);
    // The achievements keep their counters across pages; the page registers this one again when it
    // starts, and a counter listed twice would count every goal twice. Both registries are asked: the
    // kind may have been tracked since the counter registered.
    book().removeAchievementCounter(this);
    book().triggers().removeTriggerCounter(this);
}

void QLTriggerCounter::trackProperties(std::string name, std::string value) {
    QLMenu::trackProperties(name, value);
    if (const auto* setter = findSetter(trackedNames, name)) setter->apply(*this, value);
}

void QLTriggerCounter::updateCounter() {
    // A counter that has reached its goal keeps its last display. With a count of -1 there is no
    // goal, so the completed flag does not stop the refresh.
    if (counter_.completeCount != -1 && counter_.completed) return;
    // The actions of the refresh may take the counter off its page.
    const auto keep = weak_from_this().lock();
    compileCounter();

    // Fetched after the compiling, since the actions it ran may have changed the node. The members
    // are read late for the same reason: after a nested refresh the item gets the newest text or
    // picture.
    const auto node = getNode();
    if (!node) return;
    engine::Node* item = displayItem(*node);
    if (!item) return;
    const std::string& type = counter_.counterType;
    if (type == "count" || type == "percent" || type == "string") {
        auto* labelItem = dynamic_cast<engine::MenuItemLabel*>(item);
        if (labelItem && labelItem->getLabel()) labelItem->getLabel()->setString(text_);
    } else if (type == "image") {
        // While no threshold has picked a picture, the item keeps the one it shows.
        auto* pictureItem = dynamic_cast<engine::MenuItemSprite*>(item);
        if (pictureItem && !imagePath_.empty()) showPicture(*pictureItem, imagePath_);
    }
}

void QLTriggerCounter::compileCounter() {
    // With nothing to count, the display values are emptied and no action runs.
    if (counter_.triggerNames.empty()) {
        text_.clear();
        imagePath_.clear();
        return;
    }
    const Score score = countScore();

    const std::string& type = counter_.counterType;
    if (type == "count" || type == "percent") {
        text_ = numberText(score);
    } else if (type == "string") {
        if (counter_.counterStrings.empty()) {
            text_.clear();
        } else if (const auto text = entryAt(counter_.counterStrings, "text", score.total)) {
            // A total that matches no entry keeps the earlier text: with thresholds 1 and 5, a
            // total of 3 still shows the text of 1 if that was compiled before. Only an empty list
            // clears it. Pictures follow the same rule.
            text_ = parseString(*text);
        }
    } else if (type == "image") {
        if (counter_.counterImages.empty()) {
            imagePath_.clear();
        } else if (const auto path = entryAt(counter_.counterImages, "image_path", score.total)) {
            imagePath_ = engine::PathGate::resolve(parseString(*path), getLocalPath());
        }
    }

    // After the score: what the actions fire refreshes the counter again, and the newer score stays.
    if (counter_.completeCount > 0 && score.total >= counter_.completeCount) {
        // Completion compares firings or goals, not points: with a count of 3, one firing worth 5
        // gives a total of 1 and does not complete.
        fireCompleted();
    } else if (!counter_.incrementActions.empty() && score.total >= 1) {
        // Runs at each refresh that gets here with a total of at least 1, whether or not the total
        // has grown. The refresh that completes the counter runs the complete actions instead.
        runActions(counter_.incrementActions);
    }
}

QLTriggerCounter::Score QLTriggerCounter::countScore() {
    Score score;
    for (const Value& element : ValueVector(counter_.triggerNames)) {
        const std::string name = parseString(element);
        int count = 0;
        int value = 1;
        if (counter_.isAchievementCounter) {
            const ValueVector goals = book().getGoalsForAchievement(name);
            // For achievements the number of goals takes the place of "complete_count". It is set
            // during the scoring because the completion test and the percentage read it
            // afterwards.
            counter_.completeCount = static_cast<int>(goals.size());
            for (const Value& goal : goals) {
                bool completed = false;
                readBool(parseValueMap(goal), "completed", completed);
                if (completed) ++count;
            }
            // A goal that bears the achievement's own name says what each completed goal is worth.
            for (const Value& goal : count >= 1 ? goals : ValueVector{}) {
                const ValueMap map = parseValueMap(goal);
                if (has(map, "goal_name") && parseString(map.at("goal_name")) == name)
                    readInt(map, "goal_value", value);
            }
        } else {
            const QLTriggerManager& triggers = book().triggers();
            count = triggers.wasFiredTimesTriggerWithName(name);
            // A trigger that is no longer running is worth 1 a firing.
            if (count != 0) {
                if (const auto trigger = triggers.getTriggerWithName(name))
                    value = trigger->getTriggerValue();
            }
        }
        // The total counts and the points weigh: a trigger worth 5 fired twice and one worth 1
        // fired once give a total of 3 and 11 points.
        score.total += count;
        score.points += value * count;
    }
    return score;
}

std::string QLTriggerCounter::numberText(const Score& score) const {
    const int complete = counter_.completeCount;
    std::string number = std::to_string(score.points);
    // The test for at least 1 also keeps the division from a zero count; without a goal, a percent
    // counter shows its plain points.
    if (counter_.counterType == "percent" && complete >= 1) {
        // Uses the total, not the points: 1 of 4 gives "25%", or "75%" when decreasing.
        int percent =
            propertytext::roundedInt(static_cast<float>(score.total) / static_cast<float>(complete) * 100.0f);
        if (counter_.decreasing) percent = 100 - percent;
        number = std::to_string(percent) + "%";
    } else if (counter_.counterType == "count" && complete >= 1 && counter_.decreasing) {
        // Counts down from the maximum by points: a maximum of 10 and 4 points show 6.
        number = std::to_string(counter_.maximumPoints - score.points);
    }

    const std::string& pattern = counter_.stringTemplate;
    if (pattern.empty()) return number;
    // An empty placeholder gives the template unchanged, while a placeholder the template lacks
    // gives the bare number. Otherwise the first occurrence is replaced: "Score: #" with "#" and 7
    // becomes "Score: 7".
    if (counter_.placeholder.empty()) return pattern;
    const auto at = pattern.find(counter_.placeholder);
    if (at == std::string::npos) return number;
    std::string text = pattern;
    text.replace(at, counter_.placeholder.size(), number);
    return text;
}

std::optional<Value> QLTriggerCounter::entryAt(const ValueVector& entries, const char* key, int total) {
    for (const Value& entry : entries) {
        const ValueMap map = parseValueMap(entry);
        // The threshold must equal the total exactly, and the first match wins. An entry that
        // lacks either key is passed over.
        if (has(map, "threshold") && has(map, key) && parseInt(map.at("threshold")) == total)
            return map.at(key);
    }
    return std::nullopt;
}

void QLTriggerCounter::fireCompleted() {
    // Set before the actions run: one that refreshes this counter then returns early in
    // updateCounter() instead of completing it again.
    counter_.completed = true;
    runActions(counter_.completeActions);
}

void QLTriggerCounter::runActions(const ValueVector& maps) {
    QLActionPtrVector actions = QLActionFactory::createListWithValue(book(), Value(maps));
    if (actions.empty()) return;
    // Only a node that exists but has no parent delays the actions; with no node at all they run
    // at once.
    if (const auto node = getNode(); node && !node->getParent()) {
        // Appended, so lists from several refreshes before the attachment run in the order they
        // came due.
        pendingActions_.insert(pendingActions_.end(), actions.begin(), actions.end());
        return;
    }
    handleTriggerActions(actions);
}

void QLTriggerCounter::runPendingActions() {
    if (pendingActions_.empty()) return;
    const auto node = getNode();
    if (node && !node->getParent()) return;
    // Emptied before anything runs, because an action may refresh the counter and queue more or
    // come back here; the same list must not run twice. The clear() is needed since a moved-from
    // vector has no promised content.
    const QLActionPtrVector actions = std::move(pendingActions_);
    pendingActions_.clear();
    // If the node has gone in the meantime, the waiting actions are dropped.
    if (node) handleTriggerActions(actions);
}

} // namespace quillon
