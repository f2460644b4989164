#pragma once

#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class SkeletonNode;
class Sprite;
namespace skeleton {
class Atlas;
class AnimationStateData;
struct SkeletonData;
} // namespace skeleton
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "image": one picture, from the first source that applies:
//  1. a screenshot that the book saved earlier ("screenshot_path", always in the book's own folder),
//     while its file exists;
//  2. a frame of a sprite sheet ("sprite_sheet_plist"; "image_path" then names the frame);
//  3. a picture file ("image_path");
//  4. a skeletal animation ("skeleton" with "atlas_path" and "json_path": its text atlas and its data
//     file, read at "scale"), in its "skin", with its "mixes" and playing its "animations";
//  5. otherwise a rectangle of the object's colour (its alpha unused: transparency comes from "opacity")
//     and "size".
// A source that cannot be loaded gives no node. Every file name goes through the path gate: one that
// leaves the book's folder is logged once and counts as a missing file. The node is then finished with
// the common steps (placement, children, shader, clipping).
//
// Also the base of the page background, and the inner object that draws a progress bar's pictures.
class QLImage : public QLObject {
public:
    explicit QLImage(RunningBook& book) : QLObject(book) {}
    ~QLImage() override;

    static std::shared_ptr<QLImage> createWithValueMap(RunningBook& book, const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void setOnLeave(engine::Layer& layer) override;
    // "image_path", "sprite_sheet_plist", "color_picker" and "screenshot_path" change the fields; the new
    // source shows from the next build of the node.
    void trackProperties(std::string name, std::string value) override;

    // A picture file, or the frame's name with a sprite sheet.
    std::string getImagePath() const { return image_.imagePath; }
    void setImagePath(std::string path) { image_.imagePath = std::move(path); }
    std::string getSpriteSheetPlist() const { return image_.spriteSheetPlist; }
    void setSpriteSheetPlist(std::string path) { image_.spriteSheetPlist = std::move(path); }
    // Kept for the colour-picking hold interaction.
    bool getColorPicker() const { return image_.colorPicker; }
    void setColorPicker(bool picker) { image_.colorPicker = picker; }
    std::string getScreenshotPath() const { return image_.screenshotPath; }
    void setScreenshotPath(std::string path) { image_.screenshotPath = std::move(path); }
    std::string getSkeletonAtlasPath() const { return image_.skeletonAtlasPath; }
    void setSkeletonAtlasPath(std::string path) { image_.skeletonAtlasPath = std::move(path); }
    std::string getSkeletonJsonPath() const { return image_.skeletonJsonPath; }
    void setSkeletonJsonPath(std::string path) { image_.skeletonJsonPath = std::move(path); }
    // Applied while the skeleton data is read.
    float getSkeletonScale() const { return image_.skeletonScale; }
    void setSkeletonScale(float scale) { image_.skeletonScale = scale; }
    std::string getSkeletonSkin() const { return image_.skeletonSkin; }
    void setSkeletonSkin(std::string skin) { image_.skeletonSkin = std::move(skin); }
    // Maps of "name_a", "name_b" and "time" (seconds).
    engine::ValueVector getSkeletonMixes() const { return image_.skeletonMixes; }
    void setSkeletonMixes(engine::ValueVector mixes) { image_.skeletonMixes = std::move(mixes); }
    // Animation commands applied when the node is made.
    engine::ValueVector getSkeletonAnimations() const { return image_.skeletonAnimations; }
    void setSkeletonAnimations(engine::ValueVector animations) {
        image_.skeletonAnimations = std::move(animations);
    }

    // The skeleton operations act on the picture's skeleton node, also inside its clipping node, and do
    // nothing when the picture shows no skeleton.
    //
    // Animation commands, in list order: maps of "apply" ("set", the default, replaces what plays on the
    // track; "add" queues after it; any other text does nothing), "track" (0), "loop" (true), "delay"
    // (seconds after the one before, for "add"; 0) and "name" (a command without it is skipped).
    void skeletonUpdateAnimation(engine::ValueVector list);
    // A skin the skeleton lacks changes nothing and is logged once.
    void skeletonSetSkin(std::string name);
    // What the tracks played stops; the bones stay in the pose they have.
    void skeletonClearTrack(int track);
    void skeletonClearTracks();

    // The colour of the picture file's pixel at a point given in its pixels from its bottom left (held
    // within the picture), as "red,green,blue" and ",alpha" when the file has alpha, each 0 to 255; the
    // colour is logged. The file is read anew each time, whatever the node shows; empty text when it
    // cannot be read.
    std::string getPixelColorAtPoint(engine::Vec2 point) const;

protected:
    // The full path of a file of the book, or of the app's assets for a local object; empty (logged by
    // the gate) when the name leaves its folder.
    std::string resolvedPath(const std::string& name) const;
    // A sprite of the picture file, or none.
    std::shared_ptr<engine::Sprite> pictureSprite(const std::string& name) const;

    // Finishes the nodes of this object and keeps the objects of its children and its stencil.
    DisplayNode finishing_;

private:
    // The source of the node, before the finishing steps; none when it cannot be loaded.
    std::shared_ptr<engine::Node> makeSourceNode();
    std::shared_ptr<engine::Node> makeScreenshot() const;
    std::shared_ptr<engine::Node> makeSheetFrame() const;
    std::shared_ptr<engine::Node> makeSkeleton();
    engine::SkeletonNode* skeletonNode() const;
    void updateAnimation(engine::SkeletonNode& node, const engine::ValueVector& list) const;
    void setSkin(engine::SkeletonNode& node, const std::string& name);
    std::shared_ptr<engine::Node> makeRectangle();

    struct ImageFields {
        std::string imagePath;
        std::string spriteSheetPlist;
        bool colorPicker = false;
        std::string screenshotPath;
        std::string skeletonAtlasPath;
        std::string skeletonJsonPath;
        float skeletonScale = 1.0f;
        std::string skeletonSkin;
        engine::ValueVector skeletonMixes;
        engine::ValueVector skeletonAnimations;
    };
    ImageFields image_;

    // What the last build of a skeleton loaded, kept until the picture is set up again; its node holds a
    // share of its own, so that a page being left goes on drawing it.
    struct SkeletonParts {
        std::shared_ptr<engine::skeleton::Atlas> atlas;
        std::shared_ptr<const engine::skeleton::SkeletonData> data;
        std::shared_ptr<engine::skeleton::AnimationStateData> stateData;
    };
    SkeletonParts skeleton_;
};

} // namespace quillon
