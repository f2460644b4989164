#pragma once

#include "Model/Actions/QLAnimatedAction.h"

#include <string>

namespace quillon {

// "frame_animation": plays numbered frames of a sprite sheet on a picture. The frames are named by the
// template, the index written with at least two digits and the extension ("walk_" 1 ".png" is
// "walk_01.png"), from the start index to the end index, and looked up among the sheet's frames once the
// sheet ("batch_plist") is loaded; a name that the sheet lacks is passed over. Each frame shows for 0.2 s,
// or for "duration" divided by the end index when both are above 0; "loops" plays the list that many
// times within one run. The timed base's delay, ease, reverse, repeat, tag and flag wrap it like any
// timed action.
//
// The sheet's keys are read once, as the action is made; each run loads the sheet again (the cache keeps
// it) and leaves a sprite batch of the sheet's picture ("batch_image") on the layer, where the node stood.
class QLActionFrameAnimation : public QLAnimatedAction {
public:
    explicit QLActionFrameAnimation(RunningBook& book) : QLAnimatedAction(book) {}
    QLActionFrameAnimation(RunningBook& book, const engine::ValueMap& map);
    ~QLActionFrameAnimation() override;

    void cleanup() override;
    // The base's defaults, then empty names, indices 1 and loops -1.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // Builds the animation and runs it through the timed base's run path; nothing without one.
    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLAnimatedAction::createFromActionMap;
    // None without a layer, a node or any of the four names.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    std::string getBatchImageFile() const { return frames_.batchImageFile; }
    void setBatchImageFile(std::string file) { frames_.batchImageFile = std::move(file); }
    std::string getBatchPlist() const { return frames_.batchPlist; }
    void setBatchPlist(std::string file) { frames_.batchPlist = std::move(file); }
    std::string getFrameNameTemplate() const { return frames_.frameNameTemplate; }
    void setFrameNameTemplate(std::string name) { frames_.frameNameTemplate = std::move(name); }
    std::string getFrameNameExtension() const { return frames_.frameNameExtension; }
    void setFrameNameExtension(std::string extension) { frames_.frameNameExtension = std::move(extension); }
    int getFrameStartIndex() const { return frames_.frameStartIndex; }
    void setFrameStartIndex(int index) { frames_.frameStartIndex = index; }
    int getFrameEndIndex() const { return frames_.frameEndIndex; }
    void setFrameEndIndex(int index) { frames_.frameEndIndex = index; }
    int getLoops() const { return frames_.loops; }
    void setLoops(int loops) { frames_.loops = loops; }

    // The frame's name of an index: 1 gives "01", 12 "12", 123 "123", between the template and the
    // extension.
    static std::string frameName(const std::string& nameTemplate, long long index,
                                 const std::string& extension);

private:
    struct FrameFields {
        std::string batchImageFile;
        std::string batchPlist;
        std::string frameNameTemplate;
        std::string frameNameExtension;
        int frameStartIndex = 1;
        int frameEndIndex = 1;
        int loops = -1;
    };
    FrameFields frames_;
};

} // namespace quillon
