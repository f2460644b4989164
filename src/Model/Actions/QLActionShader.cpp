/*
 * Turns a book's shader map into a program with uniforms and puts it on a node at the moment the
 * action runs. createFromActionMap picks the target and hands over to enableShader, which reads
 * both sources, builds the program, sets the built-in uniforms and then walks the book's uniform
 * list, using the valueTypes table for plain values and textureOf for pictures. File names go
 * through engine::PathGate::resolve before a file is opened, and an empty result counts as no
 * file. The steps that can refuse a shader come before the node is changed; later, an incomplete
 * uniform entry is skipped and the others still apply.
 */
#include "Model/Actions/QLActionShader.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace quillon {

namespace {

constexpr const char* sourceFile = "Model/Actions/QLActionShader";

// Logs one pending error with the caller's line; 0 means there is none. The function name in the
// message is fixed text, so a call from elsewhere would also be logged as enableShader.
void checkGLError(int line) {
    if (const unsigned error = engine::Program::takeError(); error != 0)
        engine::log("OpenGL error 0x%04X in %s %s %d", error, sourceFile, "enableShader", line);
}

// Indexed by component number, so the N of the readers below can be at most 4.
constexpr const char* componentKeys[] = {"value1", "value2", "value3", "value4"};

// A vector of N floats from "value1" ... "valueN", only when every one of them is there.
template <int N> std::optional<glm::vec<N, float>> readVector(const engine::ValueMap& map) {
    glm::vec<N, float> vector(0.0f);
    for (int i = 0; i < N; ++i) {
        // One missing component drops the whole vector: a "vec3" with only "value1" and "value2"
        // gives nullopt, and its uniform is not set.
        if (!readFloat(map, componentKeys[i], vector[i])) return std::nullopt;
    }
    return vector;
}

// One element per list entry, so that the book's indices hold; a component that an entry lacks is 0.
template <int N> std::vector<glm::vec<N, float>> readVectors(const engine::ValueVector& list) {
    std::vector<glm::vec<N, float>> vectors;
    vectors.reserve(list.size());
    for (const engine::Value& entry : list) {
        const engine::ValueMap map = parseValueMap(entry);
        glm::vec<N, float> vector(0.0f);
        // A component that cannot be read keeps the 0 from above: for N = 3, "value1" = 2 and
        // "value3" = 5 give (2, 0, 5).
        for (int i = 0; i < N; ++i)
            readFloat(map, componentKeys[i], vector[i]);
        vectors.push_back(vector);
    }
    return vectors;
}

// The book's row i, column j is the matrix's row i, column j.
std::optional<glm::mat4> readMatrix(const engine::ValueMap& map) {
    static constexpr const char* rows[] = {"row1", "row2", "row3", "row4"};
    static constexpr const char* columns[] = {"column1", "column2", "column3", "column4"};
    glm::mat4 matrix(0.0f);
    for (int row = 0; row < 4; ++row) {
        const auto rowEntry = map.find(rows[row]);
        if (rowEntry == map.end()) return std::nullopt;
        const engine::ValueMap values = parseValueMap(rowEntry->second);
        for (int column = 0; column < 4; ++column) {
            // glm takes the column index first, so the book's "row2", "column4" lands in
            // matrix[3][1]. Swapping the indices would transpose the matrix. A single missing
            // cell, like a missing row, gives up the whole matrix.
            if (!readFloat(values, columns[column], matrix[column][row])) return std::nullopt;
        }
    }
    return matrix;
}

using ValueSetter = std::function<void(engine::ProgramState&, const std::string& name, const engine::Value&)>;

// The value types of a uniform entry, in the order they are compared.
const std::pair<std::string_view, ValueSetter> valueTypes[] = {
    {"float", [](engine::ProgramState& s, const std::string& n,
                 const engine::Value& v) { s.setUniform(n, parseFloat(v)); }},
    {"int", [](engine::ProgramState& s, const std::string& n,
               const engine::Value& v) { s.setUniform(n, parseInt(v)); }},
    {"floatv",
     [](engine::ProgramState& s, const std::string& n, const engine::Value& v) {
         std::vector<float> values;
         for (const engine::Value& entry : parseValueVector(v))
             values.push_back(parseFloat(entry));
         s.setUniform(n, values);
     }},
    {"vec2",
     [](engine::ProgramState& s, const std::string& n, const engine::Value& v) {
         // An incomplete map sets no uniform at all, while the list kinds fill the gaps with 0 and
         // still set theirs.
         if (const auto vector = readVector<2>(parseValueMap(v)))
             s.setUniform(n, engine::Vec2{vector->x, vector->y});
     }},
    {"vec2v",
     [](engine::ProgramState& s, const std::string& n, const engine::Value& v) {
         std::vector<engine::Vec2> values;
         for (const glm::vec2& vector : readVectors<2>(parseValueVector(v)))
             values.emplace_back(vector.x, vector.y);
         s.setUniform(n, values);
     }},
    {"vec3",
     [](engine::ProgramState& s, const std::string& n, const engine::Value& v) {
         if (const auto vector = readVector<3>(parseValueMap(v))) s.setUniform(n, *vector);
     }},
    {"vec3v", [](engine::ProgramState& s, const std::string& n,
                 const engine::Value& v) { s.setUniform(n, readVectors<3>(parseValueVector(v))); }},
    {"vec4",
     [](engine::ProgramState& s, const std::string& n, const engine::Value& v) {
         if (const auto vector = readVector<4>(parseValueMap(v))) s.setUniform(n, *vector);
     }},
    {"vec4v", [](engine::ProgramState& s, const std::string& n,
                 const engine::Value& v) { s.setUniform(n, readVectors<4>(parseValueVector(v))); }},
    {"mat4",
     [](engine::ProgramState& s, const std::string& n, const engine::Value& v) {
         if (const auto matrix = readMatrix(parseValueMap(v))) s.setUniform(n, *matrix);
     }},
};

// The folder part of a book name, with its final "/", or empty text.
std::string folderOf(const std::string& name) {
    // "art/hero.plist" gives "art/", and "hero.plist" gives empty text, so the result can be put
    // straight in front of a file name.
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The texture of a picture, or of the whole sheet that holds the named frame.
std::shared_ptr<engine::Texture2D> textureOf(const engine::ValueMap& entry, const std::string& imageName,
                                             bool localPath) {
    // This key decides what imageName means: without it a picture file, with it the name of a
    // frame inside the sheet.
    const auto sheetEntry = entry.find("sprite_sheet_plist");
    if (sheetEntry == entry.end()) {
        const std::string path = engine::PathGate::resolve(imageName, localPath);
        return path.empty() ? nullptr : engine::TextureCache::getInstance().addImage(path);
    }
    const std::string sheetName = parseString(sheetEntry->second);
    const std::string sheetPath = engine::PathGate::resolve(sheetName, localPath);
    if (sheetPath.empty()) return nullptr;
    const engine::ValueMap sheet = engine::FileUtils::getInstance().getValueMapFromFile(sheetPath);
    const auto frames = sheet.find("frames");
    // The frame is looked up only to make sure that it exists. Its rectangle is not used, so the
    // shader gets the coordinates of the full sheet.
    if (frames == sheet.end() || !frames->second.asValueMap().count(imageName)) {
        engine::log("Sprite sheet %s has no frame %s", sheetName.c_str(), imageName.c_str());
        return nullptr;
    }
    // The sheet names its picture beside itself; without a name it is the sheet's own name in .png.
    std::string pictureName;
    if (const auto metadata = sheet.find("metadata"); metadata != sheet.end()) {
        const engine::ValueMap& fields = metadata->second.asValueMap();
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            // The first name that is not empty wins, so "realTextureFileName" counts only when
            // "textureFileName" is missing or empty.
            if (const auto name = fields.find(key); name != fields.end() && pictureName.empty())
                pictureName = name->second.asString();
        }
    }
    if (pictureName.empty()) {
        // The folder is still part of sheetName here: "art/hero.plist" becomes "art/hero.png". A
        // plain "hero" without a dot becomes "hero.png", as substr then takes the whole name.
        pictureName = sheetName.substr(0, sheetName.rfind('.')) + ".png";
    } else {
        pictureName = folderOf(sheetName) + pictureName;
    }
    // The picture's name may come from inside the sheet file, so it is resolved in its own right,
    // with the same localPath as the sheet.
    const std::string picturePath = engine::PathGate::resolve(pictureName, localPath);
    return picturePath.empty() ? nullptr : engine::TextureCache::getInstance().addImage(picturePath);
}

// Gives nullopt both for a name that does not resolve and for a file that cannot be read; only the
// second is logged here.
std::optional<std::string> readSource(const std::string& file, bool localPath) {
    const std::string path = engine::PathGate::resolve(file, localPath);
    if (path.empty()) return std::nullopt;
    auto source = engine::FileUtils::getInstance().getStringFromFile(path);
    if (!source) engine::log("Shader source %s cannot be read", file.c_str());
    return source;
}

} // namespace

QLActionShader::QLActionShader(RunningBook& book, const engine::ValueMap& map) : QLActionShader(book) {
    initWithValueMap(map);
}

QLActionShader::~QLActionShader() { QLActionShader::setup(); }

// Ends in setup, so the base's defaults and an empty shader map are in place again afterwards.
void QLActionShader::cleanup() {
    QLAnimatedAction::cleanup();
    setup();
}

void QLActionShader::setup() {
    QLAnimatedAction::setup();
    shader_ = {};
}

// The result is always null, so there is nothing to hand to the engine and it is dropped.
void QLActionShader::runAction(engine::Layer* layer, engine::Node* node) { createFromActionMap(layer, node); }

std::shared_ptr<engine::ActionInterval> QLActionShader::createFromActionMap(engine::Layer* layer,
                                                                            engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    if (!layer || !node) return nullptr;
    const engine::ValueMap& map = action_.actionMap;
    // The map is read again at each run. With an empty action map, the shader given through
    // setShader is used as it stands.
    if (!map.empty()) guardedRead(__PRETTY_FUNCTION__, [&] { readValueMap(map, "shader", shader_.shader); });
    engine::Node* target = node;
    const int tag = action_.targetTag;
    // With tag 7, a node that carries 7 is used directly, and another node makes the layer search
    // its children. Tag 0 keeps the given node. A tag that no child carries ends the run without
    // installing anything.
    if (tag >= 1 && tag != node->getTag()) {
        target = layer->getChildByTag(tag);
        if (!target) return nullptr;
    }
    if (tag == -1) {
        // The page scene draws the book layer through its render texture with this shader.
        book().loadRenderTextureShader(shader_.shader, action_.localPath);
        return nullptr;
    }
    enableShader(book(), shader_.shader, *target, action_.localPath);
    return nullptr;
}

bool QLActionShader::enableShader(const RunningBook& book, const engine::ValueMap& shader, engine::Node& node,
                                  bool localPath) {
    if (shader.empty()) {
        // Without a state of its own the node draws with the engine's program for its kind.
        node.setProgramState(nullptr);
        return true;
    }
    // Up to setProgramState every failure returns false with the node untouched, so it goes on
    // drawing with what it had. Keep new checks that can refuse the shader above that call.
    const auto vertex = shader.find("vertex");
    const auto fragment = shader.find("fragment");
    if (vertex == shader.end() || fragment == shader.end()) return false;
    const engine::Program::SourceNames names{parseString(vertex->second), parseString(fragment->second)};
    // Both files are read before either result is tested, so two unreadable files are both logged
    // in one run.
    const auto vertexSource = readSource(names.vertex, localPath);
    const auto fragmentSource = readSource(names.fragment, localPath);
    if (!vertexSource || !fragmentSource) return false;
    // The attributes a_position, a_color and a_texCoord are bound to 0, 1 and 2 as it links; a fragment
    // shader without a float precision gets one. What does not build is logged, once, and leaves the node
    // as it is.
    auto program = engine::Program::create(*vertexSource, *fragmentSource, names);
    // Stands before the null test, so that an error from a failed build is logged too.
    checkGLError(__LINE__);
    if (!program) return false;
    auto state = engine::ProgramState::create(std::move(program));
    node.setProgramState(state);

    // Texture0 needs no setting: a sampler starts on unit 0, where the node's own texture is bound as
    // it draws. Other textures take units from 1 on, a name keeping the unit it was first given.
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size window = director.getWinSize();
    state->setUniform("WinSize", engine::Vec2{window.width, window.height});
    // The last touch is the starting value and "initial_touch" overrides it piece by piece. With a
    // last touch of (0.7, 0.4), {"x": 0.2} gives (0.2, 0.4); adding "xy" = 0.5 gives (0.5, 0.5),
    // as "xy" is read last and sets both.
    engine::Vec2 touch = book.getLastTouch();
    if (const auto initial = shader.find("initial_touch"); initial != shader.end()) {
        const engine::ValueMap point = parseValueMap(initial->second);
        readFloat(point, "x", touch.x);
        readFloat(point, "y", touch.y);
        if (const auto both = point.find("xy"); both != point.end())
            touch.x = touch.y = parseFloat(both->second);
    }
    state->setUniform("inputParamX", touch.x);
    state->setUniform("inputParamY", touch.y);
    // Time counted in frames, not by a clock: 600 frames at an interval of 1/60 give 10.
    state->setUniform("startTime",
                      static_cast<float>(director.getTotalFrames() * director.getAnimationInterval()));

    const auto uniforms = shader.find("uniforms");
    if (uniforms == shader.end()) return true;
    std::map<std::string, int> textureUnits;
    // The list runs after the built-in uniforms, so an entry named "WinSize" is set later than the
    // built-in value.
    for (const engine::Value& element : parseValueVector(uniforms->second)) {
        const engine::ValueMap entry = parseValueMap(element);
        const auto type = entry.find("type");
        const auto name = entry.find("name");
        if (type == entry.end() || name == entry.end()) continue;
        const std::string typeName = parseString(type->second);
        const std::string uniformName = parseString(name->second);
        // An entry with a "value" ends in this branch whatever its type: an unknown type matches
        // no row and sets nothing, and a "texture" entry with a "value" loads no picture.
        if (const auto value = entry.find("value"); value != entry.end()) {
            for (const auto& [kind, set] : valueTypes) {
                if (kind != typeName) continue;
                set(*state, uniformName, value->second);
                break;
            }
            continue;
        }
        const auto image = entry.find("image_path");
        if (image == entry.end() || typeName != "texture") continue;
        auto texture = textureOf(entry, parseString(image->second), localPath);
        // Leaving before a unit is given out means that a picture that fails to load uses up no
        // number.
        if (!texture) continue;
        // The size is taken before the insertion, so numbering starts at 1. The names "mask",
        // "noise", "mask" get units 1, 2 and 1, and the third entry sets its texture on the first
        // one's unit.
        const auto unit =
            textureUnits.try_emplace(uniformName, static_cast<int>(textureUnits.size()) + 1).first;
        state->setTexture(uniformName, unit->second, std::move(texture));
    }
    // True says that the program is installed, even when some uniform entries were skipped.
    return true;
}

} // namespace quillon
