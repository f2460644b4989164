#pragma once

#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class MotionStreak;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "motion_streak": a fading ribbon, textured with "image_path" (a picture file,
// or a frame of "sprite_sheet_plist") and tinted with "color", that traces the path its node takes.
// With "follow_tag" the node jumps every frame to the page layer's child of that tag, so the ribbon
// traces that object. "fade" is seconds, "min_seg" and "stroke" fractions of the stage height. The keys
// of the node are read at every build; "children", "shader" and "clipping_node" work as for pictures.
//
// Tracking "stroke" sets the ribbon's width in whole points (not a fraction), "speed" the tag it follows.
class QLMotionStreak : public QLObject {
public:
    explicit QLMotionStreak(RunningBook& book) : QLObject(book) {}
    ~QLMotionStreak() override;

    static std::shared_ptr<QLMotionStreak> createWithValueMap(RunningBook& book, const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    // "image_path" is required.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) override;
    void setOnLeave(engine::Layer& layer) override;
    void trackProperties(std::string name, std::string value) override;

    std::string getImagePath() const { return streak_.imagePath; }
    void setImagePath(std::string path) { streak_.imagePath = std::move(path); }
    std::string getSpriteSheetPlist() const { return streak_.spriteSheetPlist; }
    void setSpriteSheetPlist(std::string path) { streak_.spriteSheetPlist = std::move(path); }
    // -1 follows nothing.
    int getFollowTag() const { return streak_.followTag; }
    void setFollowTag(int tag) { streak_.followTag = tag; }
    // The streak of the last build, inside its clipping node when it has one; none once it has gone.
    std::shared_ptr<engine::MotionStreak> getStreak() const { return node_.lock(); }

private:
    std::shared_ptr<engine::MotionStreak> makeStreak(float fade, float minSegment, float stroke,
                                                     engine::Color3B colour) const;

    struct StreakFields {
        std::string imagePath;
        std::string spriteSheetPlist;
        int followTag = -1;
    };
    StreakFields streak_;
    std::weak_ptr<engine::MotionStreak> node_;
    DisplayNode finishing_;
};

} // namespace quillon
