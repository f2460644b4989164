#pragma once

#include "Model/Objects/QLMenu.h"
#include "Model/Triggers/QLTriggerManager.h"

#include <memory>
#include <optional>
#include <string>

namespace quillon {

class RunningBook;

// The page object of type "trigger_counter": a menu whose first item shows a score. The score counts
// how often the named triggers have fired on the page (each firing worth its trigger's "trigger_value"),
// or, for an achievement counter, how many goals of the named achievements are complete. The item shows
// it as a number, a percentage of "complete_count", a text chosen by threshold or a picture chosen by
// threshold; number and percentage may stand in a template.
//
// The counter keeps no tally: each refresh computes the score from the counts that the book keeps. It
// registers for refreshes when its page starts, with the trigger registry (after every counted firing)
// or, as an achievement counter, with the achievements (after every completed goal); both refer to it
// weakly. Until the score reaches "complete_count", a refresh that finds it at 1 or more runs the
// "increment_actions"; reaching it runs the "complete_actions" once, and the counter then stands still
// until its page starts again. The action lists stay book maps and are made anew at every run.
class QLTriggerCounter : public QLMenu, public QLTriggerCounterProtocol {
public:
    static constexpr const char* defaultCounterType = "count";

    explicit QLTriggerCounter(RunningBook& book) : QLMenu(book) {}
    ~QLTriggerCounter() override;

    static std::shared_ptr<QLTriggerCounter> createWithValueMap(RunningBook& book,
                                                                const engine::ValueMap& map);

    void cleanup() override;
    // Every default back; the text and the picture path shown keep their last value.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // Reads "complete_count", "maximum_points" and "decreasing" anew, builds the menu and refreshes it.
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    std::shared_ptr<engine::Node> createDisplayingNode(engine::Node* parent) override;
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) override;
    // The page starts: not completed, and registered for refreshes.
    void resetStarted() override;
    // An achievement counter stops being refreshed: the achievements outlive the page.
    void setOnLeave(engine::Layer& layer) override;
    // The counter's fields by name; what is shown follows at the next refresh.
    void trackProperties(std::string name, std::string value) override;
    bool isTriggerCounter() const override { return true; }

    // Recomputes the score and shows it on the first item; a completed counter with a complete count
    // stands still.
    void updateCounter() override;
    // Computes the score into the text and the picture path, and runs the increment or complete actions.
    void compileCounter();
    // Marks the counter completed and runs the complete actions.
    void fireCompleted();

    // The whole object map.
    engine::ValueMap getCounterMap() const { return counter_.counterMap; }
    void setCounterMap(engine::ValueMap map) { counter_.counterMap = std::move(map); }
    // "count", "percent", "string" or "image"; another word counts and runs actions but shows nothing.
    std::string getCounterType() const { return counter_.counterType; }
    void setCounterType(std::string type) { counter_.counterType = std::move(type); }
    // Trigger names, or achievement names for an achievement counter.
    engine::ValueVector getTriggerNames() const { return counter_.triggerNames; }
    void setTriggerNames(engine::ValueVector names) { counter_.triggerNames = std::move(names); }
    std::string getStringTemplate() const { return counter_.stringTemplate; }
    void setStringTemplate(std::string text) { counter_.stringTemplate = std::move(text); }
    // The part of the template that the number replaces.
    std::string getCounterPlaceholder() const { return counter_.placeholder; }
    void setCounterPlaceholder(std::string placeholder) { counter_.placeholder = std::move(placeholder); }
    // -1: no completion.
    int getCompleteCount() const { return counter_.completeCount; }
    void setCompleteCount(int count) { counter_.completeCount = count; }
    // What a decreasing count counts down from.
    int getMaximumPoints() const { return counter_.maximumPoints; }
    void setMaximumPoints(int points) { counter_.maximumPoints = points; }
    bool getDecreasing() const { return counter_.decreasing; }
    void setDecreasing(bool decreasing) { counter_.decreasing = decreasing; }
    engine::ValueVector getCompleteActions() const { return counter_.completeActions; }
    void setCompleteActions(engine::ValueVector actions) { counter_.completeActions = std::move(actions); }
    engine::ValueVector getIncrementActions() const { return counter_.incrementActions; }
    void setIncrementActions(engine::ValueVector actions) { counter_.incrementActions = std::move(actions); }
    bool getCompleted() const { return counter_.completed; }
    void setCompleted(bool completed) { counter_.completed = completed; }
    // Maps of "threshold" and "image_path", or of "threshold" and "text".
    engine::ValueVector getCounterImages() const { return counter_.counterImages; }
    void setCounterImages(engine::ValueVector images) { counter_.counterImages = std::move(images); }
    engine::ValueVector getCounterStrings() const { return counter_.counterStrings; }
    void setCounterStrings(engine::ValueVector strings) { counter_.counterStrings = std::move(strings); }
    bool getIsAchievementCounter() const { return counter_.isAchievementCounter; }
    void setIsAchievementCounter(bool achievements) { counter_.isAchievementCounter = achievements; }
    // What the first item shows: the text of a text item, the full path of a picture item's file.
    std::string getText() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    std::string getImagePath() const { return imagePath_; }
    void setImagePath(std::string path) { imagePath_ = std::move(path); }

private:
    // The total and the points of the named triggers or achievements; an achievement counter's complete
    // count becomes the goal count of the last name.
    struct Score {
        int total = 0;
        int points = 0;
    };
    Score countScore();
    // The number or percentage, set into the template.
    std::string numberText(const Score& score) const;
    // The value under the key of the first entry whose "threshold" is the total; none without one.
    static std::optional<engine::Value> entryAt(const engine::ValueVector& entries, const char* key,
                                                int total);
    // The maps made into actions and handed to the owner; while the node is not yet on its layer, they
    // wait there, since the page runs an object's actions only on a node that is.
    void runActions(const engine::ValueVector& maps);
    void runPendingActions();

    struct CounterFields {
        engine::ValueMap counterMap;
        std::string counterType = defaultCounterType;
        engine::ValueVector triggerNames;
        std::string stringTemplate;
        std::string placeholder;
        int completeCount = -1;
        int maximumPoints = -1;
        bool decreasing = false;
        engine::ValueVector completeActions;
        engine::ValueVector incrementActions;
        bool completed = false;
        engine::ValueVector counterImages;
        engine::ValueVector counterStrings;
        bool isAchievementCounter = false;
    };
    CounterFields counter_;
    std::string text_;
    std::string imagePath_;
    QLActionPtrVector pendingActions_;
};

} // namespace quillon
