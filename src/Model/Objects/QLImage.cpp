/*
 * Chooses one source for a picture, loads it into a node and passes that node through the common
 * placing and finishing steps. Parsing fills the fields without opening the picture's files; those
 * are opened when a node is built, with the sources tried in a fixed order. A source that fails
 * gives a null node, which is handed back before any finishing. Skeleton commands that come later
 * look up the current node each time, while the pixel query reads the picture file by itself and
 * needs no node.
 */
#include "Model/Objects/QLImage.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Nodes/SpriteFrameCache.h"
#include "Engine/Render/Image.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Skeleton/AnimationState.h"
#include "Engine/Skeleton/Atlas.h"
#include "Engine/Skeleton/SkeletonJson.h"
#include "Engine/Skeleton/SkeletonNode.h"
#include "Model/TrackedSetters.h"
#include "Values/ValueReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillon {

using engine::Node;
using engine::ValueMap;

namespace {

// Only the fields change: the node shows them from its next build.
const Setter<QLImage> trackedNames[] = {
    {"image_path", [](QLImage& image, const std::string& value) { image.setImagePath(value); }},
    {"sprite_sheet_plist",
     [](QLImage& image, const std::string& value) { image.setSpriteSheetPlist(value); }},
    {"color_picker",
     [](QLImage& image, const std::string& value) { image.setColorPicker(parseBool(engine::Value(value))); }},
    {"screenshot_path", [](QLImage& image, const std::string& value) { image.setScreenshotPath(value); }},
};

} // namespace

QLImage::~QLImage() { QLImage::setup(); }

std::shared_ptr<QLImage> QLImage::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLImage>(map, book);
}

void QLImage::setup() {
    QLObject::setup();
    image_ = {};
    skeleton_ = {};
    finishing_.release();
}

void QLImage::cleanup() {
    QLObject::cleanup();
    // The call is virtual, so for a derived object it runs the derived setup, whereas the
    // destructor names this class's own.
    setup();
}

bool QLImage::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    // The fields return to their defaults first, so that a key absent from the new map does not
    // keep the value of an earlier read.
    image_ = {};
    readString(map, "image_path", image_.imagePath);
    readString(map, "sprite_sheet_plist", image_.spriteSheetPlist);
    readBool(map, "color_picker", image_.colorPicker);
    readString(map, "screenshot_path", image_.screenshotPath);
    ValueMap skeleton;
    // Without this map both skeleton paths stay empty, and makeSourceNode passes the skeleton
    // over.
    if (readValueMap(map, "skeleton", skeleton)) {
        readString(skeleton, "atlas_path", image_.skeletonAtlasPath);
        readString(skeleton, "json_path", image_.skeletonJsonPath);
        readFloat(skeleton, "scale", image_.skeletonScale);
        readString(skeleton, "skin", image_.skeletonSkin);
        readValueVector(skeleton, "mixes", image_.skeletonMixes);
        readValueVector(skeleton, "animations", image_.skeletonAnimations);
    }
    return true;
}

std::shared_ptr<Node> QLImage::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    auto node = makeSourceNode();
    // This has to come before place, which is given the node by dereferencing it.
    if (!node) return nullptr;
    DisplayNode::place(*this, *node, picturePlacement);
    return finishing_.finish(*this, std::move(node));
}

std::shared_ptr<Node> QLImage::makeSourceNode() {
    if (!image_.screenshotPath.empty()) {
        // A screenshot that is not saved yet lets the other sources show until it is.
        if (auto screenshot = makeScreenshot()) return screenshot;
    }
    // From here on the first source that is named decides. A sheet that cannot be loaded gives no
    // node and does not fall back to the picture file, since the image path is then a frame's
    // name.
    if (!image_.spriteSheetPlist.empty()) return makeSheetFrame();
    if (!image_.imagePath.empty()) return pictureSprite(image_.imagePath);
    // Both files are needed; with only one of them named the picture becomes the plain rectangle.
    if (!image_.skeletonAtlasPath.empty() && !image_.skeletonJsonPath.empty()) return makeSkeleton();
    return makeRectangle();
}

std::shared_ptr<Node> QLImage::makeScreenshot() const {
    // Screenshots are saved in the book's own folder, whatever the object's local flag says.
    const std::string path = engine::PathGate::resolve(image_.screenshotPath, false);
    // A refused name and a file that does not exist look the same to makeSourceNode: it goes on to
    // the next source.
    if (path.empty() || !engine::FileUtils::getInstance().isFileExist(path)) return nullptr;
    return engine::Sprite::create(path);
}

std::shared_ptr<Node> QLImage::makeSheetFrame() const {
    // The sheet is read once; every picture of it then takes its frame from the cache. The frame's name
    // is not a file and takes no folder.
    const std::string sheetPath = resolvedPath(image_.spriteSheetPlist);
    if (sheetPath.empty()) return nullptr;
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The second call runs only when the sheet is not in the cache yet, so the return is reached
    // only after a failed load.
    if (!frames.isSpriteFramesWithFileLoaded(sheetPath) && !frames.addSpriteFramesWithFile(sheetPath))
        return nullptr;
    const auto frame = frames.getSpriteFrameByName(image_.imagePath);
    if (!frame) {
        engine::log("%s, sprite sheet %s has no frame %s", __PRETTY_FUNCTION__,
                    image_.spriteSheetPlist.c_str(), image_.imagePath.c_str());
        return nullptr;
    }
    return engine::Sprite::createWithSpriteFrame(frame);
}

std::shared_ptr<Node> QLImage::makeSkeleton() {
    // Every build reads the files anew. A step that fails has said why in the log, once, with its file's
    // name; what was loaded before it stays.
    const std::string atlasPath = resolvedPath(image_.skeletonAtlasPath);
    const std::string dataPath = resolvedPath(image_.skeletonJsonPath);
    if (atlasPath.empty() || dataPath.empty()) return nullptr;
    // The order follows what each part needs: the data is read against the atlas, and the mix
    // table and the node are both made from the data.
    skeleton_.atlas = engine::skeleton::Atlas::load(atlasPath);
    if (!skeleton_.atlas) return nullptr;
    // The scale goes in as the data is read, so a scale set later shows only after another build.
    skeleton_.data = engine::skeleton::loadSkeletonJson(dataPath, *skeleton_.atlas, image_.skeletonScale);
    if (!skeleton_.data) return nullptr;
    skeleton_.stateData = std::make_shared<engine::skeleton::AnimationStateData>(skeleton_.data);
    for (const engine::Value& element : image_.skeletonMixes) {
        const ValueMap mix = parseValueMap(element);
        const auto from = mix.find("name_a"), to = mix.find("name_b"), time = mix.find("time");
        // A mix without both names and a time is skipped silently, and the rest of the list still
        // applies.
        if (from == mix.end() || to == mix.end() || time == mix.end()) continue;
        const std::string fromName = parseString(from->second), toName = parseString(to->second);
        if (!skeleton_.stateData->setMix(fromName, toName, parseFloat(time->second)))
            engine::logOnce("The skeleton %s cannot mix %s into %s: it lacks one of them",
                            image_.skeletonJsonPath.c_str(), fromName.c_str(), toName.c_str());
    }
    auto node = engine::SkeletonNode::create(skeleton_.data);
    if (!node) return nullptr;
    if (!image_.skeletonSkin.empty()) setSkin(*node, image_.skeletonSkin);
    // The mixes are handed to the node before any command runs, so that the first animations are
    // already started with them in place.
    node->setAnimationStateData(skeleton_.stateData);
    updateAnimation(*node, image_.skeletonAnimations);
    return node;
}

// Returns a plain pointer into the object's current node tree. It stays valid only as long as that
// tree does, so the callers use it at once and do not store it.
engine::SkeletonNode* QLImage::skeletonNode() const {
    const auto node = getNode();
    // Casting a null pointer gives null, so a picture without a node fails this test and the next
    // one and ends with null.
    if (auto* skeleton = dynamic_cast<engine::SkeletonNode*>(node.get())) return skeleton;
    // A clipped picture's node is the clipping node, and the picture's own node its one child.
    if (!dynamic_cast<engine::ClippingNode*>(node.get())) return nullptr;
    for (const auto& child : node->getChildren())
        if (auto* skeleton = dynamic_cast<engine::SkeletonNode*>(child.get())) return skeleton;
    return nullptr;
}

// The node comes as an argument, here and in setSkin, because makeSkeleton calls both while the
// node is still being made and skeletonNode could not find it yet.
void QLImage::updateAnimation(engine::SkeletonNode& node, const engine::ValueVector& list) const {
    // An animation or track that the skeleton does not have is logged by the state, once a name.
    engine::skeleton::AnimationState& state = node.getState();
    for (const engine::Value& element : list) {
        const ValueMap command = parseValueMap(element);
        // The settings are declared inside the loop, so each command starts from the defaults and
        // takes over nothing from the one before.
        std::string apply = "set";
        readString(command, "apply", apply);
        int track = 0;
        readInt(command, "track", track);
        bool loop = true;
        readBool(command, "loop", loop);
        float delay = 0.0f;
        readFloat(command, "delay", delay);
        std::string name;
        if (!readString(command, "name", name)) continue;
        // For example, a "set" of one name followed by an "add" of another with delay 2, on the
        // same track, starts the first and queues the second. The delay is passed on for "add"
        // alone; a "set" ignores it.
        if (apply == "set") {
            state.setAnimation(track, name, loop);
        } else if (apply == "add") {
            state.addAnimation(track, name, loop, delay);
        }
    }
}

void QLImage::setSkin(engine::SkeletonNode& node, const std::string& name) {
    if (node.getSkeleton().setSkin(name)) return;
    engine::logOnce("The skeleton %s has no skin %s", image_.skeletonJsonPath.c_str(), name.c_str());
}

// Neither this nor skeletonSetSkin writes to the fields, so the next build returns to the stored
// skin and animations.
void QLImage::skeletonUpdateAnimation(engine::ValueVector list) {
    if (auto* node = skeletonNode()) updateAnimation(*node, list);
}

void QLImage::skeletonSetSkin(std::string name) {
    if (auto* node = skeletonNode()) setSkin(*node, name);
}

void QLImage::skeletonClearTrack(int track) {
    if (auto* node = skeletonNode()) node->getState().clearTrack(track);
}

void QLImage::skeletonClearTracks() {
    if (auto* node = skeletonNode()) node->getState().clearTracks();
}

std::shared_ptr<Node> QLImage::makeRectangle() {
    // The size is read from the object's map at build time, and this must come before
    // getAbsoluteSize is asked for it below.
    parseAndUpdateSize(getobjectMap());
    auto rectangle = engine::Sprite::create();
    const engine::Color4B color = getColor();
    rectangle->setColor({color.r, color.g, color.b});
    const engine::Size size = getAbsoluteSize();
    // The sprite has no picture to take its extent from, so the rectangle supplies it: a size of
    // 200 x 50 gives a rectangle of 200 x 50 from the origin.
    rectangle->setTextureRect({0.0f, 0.0f, size.width, size.height});
    return rectangle;
}

std::string QLImage::resolvedPath(const std::string& name) const {
    return engine::PathGate::resolve(name, getLocalPath());
}

std::shared_ptr<engine::Sprite> QLImage::pictureSprite(const std::string& name) const {
    const std::string path = resolvedPath(name);
    if (path.empty()) return nullptr;
    return engine::Sprite::create(path);
}

std::string QLImage::getPixelColorAtPoint(engine::Vec2 point) const {
    if (image_.imagePath.empty()) return {};
    const std::string path = resolvedPath(image_.imagePath);
    engine::Image picture;
    // The path is tested first, so a name that the gate refused is not passed to the image reader.
    if (path.empty() || !picture.initWithImageFile(path)) return {};
    // Whole pixels, counted from the bottom row, and never outside the picture: its right and top edges
    // are a pixel beyond the last one.
    const auto within = [](float at, int size) {
        // A coordinate that is not a number would pass through the clamp unchanged, and casting it
        // to int is undefined, so it becomes 0 first.
        const float whole = std::isnan(at) ? 0.0f : std::trunc(at);
        // The clamp works on floats, before the cast, so that a huge coordinate cannot overflow
        // the int. With a side of 100 pixels, 99.6 and 100 both give 99, and -3 gives 0.
        return static_cast<int>(std::clamp(whole, 0.0f, static_cast<float>(size - 1)));
    };
    const int x = within(point.x, picture.getWidth());
    const int y = within(point.y, picture.getHeight());
    // The point counts rows from the bottom and getPixel from the top. In a picture 10 pixels
    // high, y 0 reads row 9 and y 9 reads row 0.
    const engine::Color4B pixel = picture.getPixel(x, picture.getHeight() - 1 - y);
    // Only this format yields a fourth number; for any other the text has three.
    const bool alpha = picture.getFormat() == engine::Image::Format::RGBA8;
    if (alpha) {
        engine::log("R: %d G: %d B: %d A: %d", pixel.r, pixel.g, pixel.b, pixel.a);
    } else {
        engine::log("R: %d G: %d B: %d", pixel.r, pixel.g, pixel.b);
    }
    // The longest text, "255,255,255,255", takes 15 characters and its terminator, so it fits.
    char text[24];
    if (alpha) {
        std::snprintf(text, sizeof text, "%d,%d,%d,%d", pixel.r, pixel.g, pixel.b, pixel.a);
    } else {
        std::snprintf(text, sizeof text, "%d,%d,%d", pixel.r, pixel.g, pixel.b);
    }
    return text;
}

void QLImage::setOnLeave(engine::Layer& layer) {
    QLObject::setOnLeave(layer);
    finishing_.leave(layer);
}

void QLImage::trackProperties(std::string name, std::string value) {
    // Name and value are passed on as copies and not moved, because the table lookup below still
    // needs them.
    QLObject::trackProperties(name, value);
    if (const auto* setter = findSetter(trackedNames, name)) setter->apply(*this, value);
}

} // namespace quillon
