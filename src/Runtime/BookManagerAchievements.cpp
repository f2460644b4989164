#include "Runtime/BookManager.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"

#include <algorithm>

namespace quillon {

namespace {

constexpr const char* nameKey = "achievement_name";
constexpr const char* goalsKey = "goals";
constexpr const char* goalNameKey = "goal_name";
constexpr const char* completedKey = "completed";

bool hasNameAndGoals(const engine::ValueMap& map) { return map.count(nameKey) && map.count(goalsKey); }

} // namespace

void BookManager::registerAchievements(const engine::ValueVector& definitions) {
    play_.achievements.clear();
    play_.originalAchievements = definitions;
    resetAchievements();
}

void BookManager::resetAchievements() {
    clearAchievementCounters();
    play_.achievements.clear();
    for (const engine::Value& entry : play_.originalAchievements) {
        engine::ValueMap achievement = parseValueMap(entry);
        if (!hasNameAndGoals(achievement)) continue;
        const std::string name = parseString(achievement.at(nameKey));
        engine::ValueVector goals;
        for (const engine::Value& goalEntry : parseValueVector(achievement.at(goalsKey))) {
            // A goal that the book gives as completed starts again all the same.
            engine::ValueMap goal = parseValueMap(goalEntry);
            goal[completedKey] = false;
            goals.emplace_back(std::move(goal));
        }
        achievement[goalsKey] = std::move(goals);
        // Of two achievements with one name, the later one counts.
        play_.achievements[name] = std::move(achievement);
    }
}

void BookManager::markAchievementGoalCompleted(const std::string& achievementName,
                                               const std::string& goalName) {
    const auto found = play_.achievements.find(achievementName);
    if (found != play_.achievements.end() && hasNameAndGoals(found->second)) {
        engine::ValueMap& achievement = found->second;
        engine::ValueVector goals;
        for (const engine::Value& entry : parseValueVector(achievement.at(goalsKey))) {
            engine::ValueMap goal = parseValueMap(entry);
            const auto goalNameEntry = goal.find(goalNameKey);
            if (goalNameEntry == goal.end() || parseString(goalNameEntry->second) != goalName) {
                goals.push_back(entry);
                continue;
            }
            goal[completedKey] = true;
            goals.emplace_back(std::move(goal));
        }
        achievement[goalsKey] = std::move(goals);
    }

    // A counter's refresh may run its own actions, which may complete goals and so refresh the counters
    // again, one inside the other.
    if (achievementRefreshDepth_ >= engine::limits::maxEventDepth) {
        engine::log("achievement counters refreshed more than %d deep; the innermost refresh is dropped",
                    engine::limits::maxEventDepth);
        return;
    }
    ++achievementRefreshDepth_;
    // A copy: a refresh may register or drop counters.
    const CounterList counters = play_.achievementCounters;
    for (const auto& entry : counters) {
        if (const auto counter = entry.lock()) counter->updateCounter();
    }
    --achievementRefreshDepth_;
}

engine::ValueVector BookManager::getGoalsForAchievement(const std::string& achievementName) const {
    const auto found = play_.achievements.find(achievementName);
    if (found == play_.achievements.end() || !hasNameAndGoals(found->second)) return {};
    return parseValueVector(found->second.at(goalsKey));
}

void BookManager::addAchievementCounter(const std::shared_ptr<QLTriggerCounterProtocol>& counter) {
    if (!counter) return;
    // A page that is refreshed is put on its layer twice, and each time starts its counters: one counter
    // is still refreshed once for each marking.
    const bool listed = std::any_of(play_.achievementCounters.begin(), play_.achievementCounters.end(),
                                    [&](const auto& entry) { return entry.lock() == counter; });
    if (!listed) play_.achievementCounters.push_back(counter);
}

void BookManager::removeAchievementCounter(const QLTriggerCounterProtocol* counter) {
    // Counters that have gone leave the list on the way.
    std::erase_if(play_.achievementCounters, [&](const std::weak_ptr<QLTriggerCounterProtocol>& entry) {
        const auto held = entry.lock();
        return !held || held.get() == counter;
    });
}

void BookManager::clearAchievementCounters() { play_.achievementCounters.clear(); }

} // namespace quillon
