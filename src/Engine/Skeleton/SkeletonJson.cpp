/*
 * Turns the text of a skeleton file into a SkeletonData that is handed out as const.
 * loadSkeletonJson finds the file, checks its size and logs what went wrong; readSkeletonJson does
 * the reading, first a syntax pass, then the document, then one section after another. The order
 * of the sections matters, because each bone, slot and event puts its name into Reading and later
 * sections look those names up. A fault in any section is thrown as json::Fault and caught in
 * readSkeletonJson, which turns it into the error text of ReadResult.
 */
#include "Engine/Skeleton/SkeletonJson.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Skeleton/SkeletonJsonParts.h"

#include <cmath>
#include <utility>

namespace engine::skeleton {

namespace {

using json::fail;
using json::Json;
using json::quote;

// Checks the text's syntax and nesting in one pass before a document is built, so that deep nesting
// is refused before it costs memory.
class SyntaxCheck : public nlohmann::json_sax<Json> {
public:
    // The values do not matter to this pass: a handler that returns true lets the parse go on, and
    // one that returns false stops it and makes sax_parse return false.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return deeper(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth_, true; }
    bool start_array(std::size_t) override { return deeper(); }
    bool end_array() override { return --depth_, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& fault) override {
        // The library's message without its own tag in brackets.
        const std::string what = fault.what();
        // The library's text looks like "[json.exception.parse_error.101] parse error at ...", so
        // what follows the first "] " is kept; a message without that mark is kept whole.
        const auto tag = what.find("] ");
        error = "the file is not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
        return false;
    }

    std::string error;

private:
    // The level is counted before it is compared, so a file exactly maxNestingDepth deep passes
    // and one level more stops the parse. Each end handler takes its level back, so lists side by
    // side do not add up.
    bool deeper() {
        if (++depth_ <= limits::maxNestingDepth) return true;
        error = "the file nests deeper than " + std::to_string(limits::maxNestingDepth) + " lists and maps";
        return false;
    }
    int depth_ = 0;
};

// Called before the list is reserved and read, so that an oversized one is refused before its
// entries are built. A count equal to the limit passes.
void checkCount(std::size_t count, std::size_t limit, const char* what) {
    if (count > limit)
        fail("", "the skeleton has " + std::to_string(count) + " " + what + ", more than the " +
                     std::to_string(limit) + " allowed");
}

constexpr json::Named<Inherit> inheritNames[] = {
    {"normal", Inherit::Normal},
    {"onlyTranslation", Inherit::OnlyTranslation},
    {"noRotationOrReflection", Inherit::NoRotationOrReflection},
    {"noScale", Inherit::NoScale},
    {"noScaleOrReflection", Inherit::NoScaleOrReflection},
};

constexpr json::Named<BlendMode> blendNames[] = {
    {"normal", BlendMode::Normal},
    {"additive", BlendMode::Additive},
    {"multiply", BlendMode::Multiply},
    {"screen", BlendMode::Screen},
};

// "transform" wins when it is there, and the two older flags are then not looked at. Without it
// both flags default to true, so a bone with only "inheritRotation": false becomes
// NoRotationOrReflection, and one that says nothing becomes Normal.
Inherit inheritOf(const Json& map, const std::string& where) {
    if (json::member(map, "transform"))
        return json::choice(map, "transform", inheritNames, Inherit::Normal, where);
    // Older files say which parts of the parent's transform a bone leaves out.
    const bool rotation = json::flag(map, "inheritRotation", true, where);
    const bool scale = json::flag(map, "inheritScale", true, where);
    if (rotation && scale) return Inherit::Normal;
    if (rotation) return Inherit::NoScale;
    if (scale) return Inherit::NoRotationOrReflection;
    return Inherit::OnlyTranslation;
}

// Until the name is known, a message can only point at the item by its place, counted from 0:
// "slot 2" is the third slot.
std::string nameOf(const Json& item, const char* kind, std::size_t index) {
    const std::string where = std::string(kind) + " " + std::to_string(index);
    json::expectObject(item, where);
    std::string name = json::text(item, "name", "", where);
    if (name.empty()) fail(where, "it has no name");
    return name;
}

void readInfo(const Json& root, SkeletonData& data) {
    const Json* info = json::objectAt(root, "skeleton", "");
    if (!info) return;
    const std::string where = "\"skeleton\"";
    data.x = json::number(*info, "x", 0.0f, where);
    data.y = json::number(*info, "y", 0.0f, where);
    data.width = json::number(*info, "width", 0.0f, where);
    data.height = json::number(*info, "height", 0.0f, where);
}

void readBones(const Json& root, float scale, SkeletonData& data, Reading& reading) {
    const Json* bones = json::listAt(root, "bones", "");
    if (!bones) return;
    checkCount(bones->size(), static_cast<std::size_t>(limits::maxSkeletonBones), "bones");
    data.bones.reserve(bones->size());
    for (const Json& item : *bones) {
        BoneData bone;
        bone.name = nameOf(item, "bone", data.bones.size());
        const std::string where = "bone " + quote(bone.name);
        if (json::member(item, "parent")) {
            const std::string parentName = json::text(item, "parent", "", where);
            // Only bones read before this one are in the index, since each is added at the end of
            // its turn. That is what keeps BoneData::parent pointing at an earlier bone and rules
            // out loops.
            bone.parent = reading.bones.find(parentName);
            if (bone.parent < 0) {
                // The read fails either way; this search only picks the wording. It goes over the
                // raw items, some not yet checked, hence the tests for a map and a name.
                bool later = parentName == bone.name;
                for (const Json& other : *bones)
                    later = later || (other.is_object() && json::member(other, "name") &&
                                      *json::member(other, "name") == parentName);
                fail(where,
                     "parent " + quote(parentName) + (later ? " is not an earlier bone" : " does not exist"));
            }
        }
        // Only the length and the position take the file's scale; angles, scale factors and shears
        // are kept as written.
        bone.length = json::number(item, "length", 0.0f, where, scale);
        bone.x = json::number(item, "x", 0.0f, where, scale);
        bone.y = json::number(item, "y", 0.0f, where, scale);
        bone.rotation = json::number(item, "rotation", 0.0f, where);
        bone.scaleX = json::number(item, "scaleX", 1.0f, where);
        bone.scaleY = json::number(item, "scaleY", 1.0f, where);
        bone.shearX = json::number(item, "shearX", 0.0f, where);
        bone.shearY = json::number(item, "shearY", 0.0f, where);
        bone.inherit = inheritOf(item, where);
        bone.skinRequired = json::flag(item, "skin", false, where);
        // This must come before the push: the list's size is still the index the bone is about to
        // get, and the move takes the name out of `bone`.
        reading.bones.add(bone.name, static_cast<int>(data.bones.size()));
        data.bones.push_back(std::move(bone));
    }
}

void readSlots(const Json& root, SkeletonData& data, Reading& reading) {
    const Json* slots = json::listAt(root, "slots", "");
    if (!slots) return;
    checkCount(slots->size(), static_cast<std::size_t>(limits::maxSkeletonSlots), "slots");
    data.slots.reserve(slots->size());
    for (const Json& item : *slots) {
        SlotData slot;
        slot.name = nameOf(item, "slot", data.slots.size());
        const std::string where = "slot " + quote(slot.name);
        const std::string bone = json::text(item, "bone", "", where);
        slot.bone = reading.bones.find(bone);
        // Past this line slot.bone is a valid index into data.bones, as code that indexes the
        // bones with it unchecked needs.
        if (slot.bone < 0) fail(where, "bone " + quote(bone) + " does not exist");
        slot.color = json::colour(item, "color", where);
        // A second colour for two-colour tinting is not drawn; only its form is checked.
        if (json::member(item, "dark")) json::colour(item, "dark", where);
        // Kept as a name and not looked up here, because the skins that hold the attachments are
        // read after the slots.
        slot.attachment = json::text(item, "attachment", "", where);
        slot.blend = json::choice(item, "blend", blendNames, BlendMode::Normal, where);
        reading.slots.add(slot.name, static_cast<int>(data.slots.size()));
        data.slots.push_back(std::move(slot));
    }
}

void readEvents(const Json& root, SkeletonData& data, Reading& reading) {
    const Json* events = json::objectAt(root, "events", "");
    if (!events) return;
    // Events are a map, so the name comes from the key, and an event's index is its place in this
    // walk.
    for (const auto& [name, item] : events->items()) {
        const std::string where = "event " + quote(name);
        json::expectObject(item, where);
        EventData event;
        event.name = name;
        event.intValue = json::integer(item, "int", 0, where);
        event.floatValue = json::number(item, "float", 0.0f, where);
        event.stringValue = json::text(item, "string", "", where);
        reading.events.add(event.name, static_cast<int>(data.events.size()));
        data.events.push_back(std::move(event));
    }
}

} // namespace

// One total runs through the whole read, so many small attachments reach the limit just as one
// large one does. Texts count towards it through holdText: 5 bytes add (5 + 3) / 4 = 2.
void Reading::hold(std::size_t count) {
    numbers += count;
    if (numbers > limits::maxSkeletonNumbers)
        fail("", "the skeleton's attachments and keys hold more than the " +
                     std::to_string(limits::maxSkeletonNumbers) + " numbers allowed");
}

ReadResult readSkeletonJson(std::string_view text, const Atlas& atlas, float scale) {
    ReadResult result;
    try {
        if (text.size() > limits::maxSkeletonFileBytes)
            fail("", "the file is " + std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(limits::maxSkeletonFileBytes) + " allowed");
        // An infinite or NaN scale would spread into every length it multiplies. Zero and negative
        // scales pass.
        if (!std::isfinite(scale)) fail("", "the scale is not a finite number");
        SyntaxCheck check;
        if (!Json::sax_parse(text, &check)) fail("", check.error);
        // Exceptions are off here, so a failed parse would give a discarded value, which the map
        // test below refuses as well.
        const Json root = Json::parse(text, nullptr, false);
        if (!root.is_object()) fail("", "the file is not a JSON map");
        auto data = std::make_shared<SkeletonData>();
        Reading reading;
        readInfo(root, *data);
        readBones(root, scale, *data, reading);
        readSlots(root, *data, reading);
        readSkins(root, atlas, scale, *data, reading);
        readEvents(root, *data, reading);
        readAnimations(root, scale, *data, reading, result.warning);
        // Handed over only after the last section, so a fault anywhere before leaves `data` null
        // and no half-read skeleton gets out.
        result.data = std::move(data);
    } catch (const json::Fault& fault) {
        result.error = fault.message;
        // The animations may have set a warning before a later fault; a failed read reports its
        // error alone.
        result.warning.clear();
    }
    return result;
}

std::shared_ptr<const SkeletonData> loadSkeletonJson(const std::string& path, const Atlas& atlas,
                                                     float scale) {
    const FileUtils& files = FileUtils::getInstance();
    const std::int64_t bytes = files.getFileSize(path);
    if (bytes < 0) {
        logOnce("The skeleton %s cannot be read: there is no such file", path.c_str());
        return nullptr;
    }
    // Checked before the text is loaded, so an oversized file is never brought into memory.
    // readSkeletonJson checks again, as it can also be called with text from elsewhere.
    if (static_cast<std::uint64_t>(bytes) > limits::maxSkeletonFileBytes) {
        logOnce("The skeleton %s cannot be read: it is %lld bytes, more than the %zu allowed", path.c_str(),
                static_cast<long long>(bytes), limits::maxSkeletonFileBytes);
        return nullptr;
    }
    const auto text = files.getStringFromFile(path);
    if (!text) {
        logOnce("The skeleton %s cannot be read", path.c_str());
        return nullptr;
    }
    ReadResult read = readSkeletonJson(*text, atlas, scale);
    if (!read.error.empty())
        logOnce("The skeleton %s cannot be read: %s", path.c_str(), read.error.c_str());
    else if (!read.warning.empty())
        logOnce("The skeleton %s: %s", path.c_str(), read.warning.c_str());
    // A member of a local is not moved by a plain return, so the move saves a copy of the shared
    // pointer. It is null when the read failed.
    return std::move(read.data);
}

} // namespace engine::skeleton
