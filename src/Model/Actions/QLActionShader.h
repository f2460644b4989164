#pragma once

#include "Model/Actions/QLAnimatedAction.h"

namespace quillon {

// Puts a shader program with its uniforms on an object, takes it off again, or shades the whole page
// scene, at the moment it runs. It builds no engine action, so "delay", "ease", "repeat" and "reverse"
// change nothing: the shader is installed at once.
//
// Its static installer, enableShader, is the one road from a book's "shader" map to a program on a
// node; every shaded object, the loading bar and the scene shader use it.
class QLActionShader : public QLAnimatedAction {
public:
    explicit QLActionShader(RunningBook& book) : QLAnimatedAction(book) {}
    QLActionShader(RunningBook& book, const engine::ValueMap& map);
    ~QLActionShader() override;

    void cleanup() override;
    // The base's defaults, then an empty shader map.
    void setup() override;

    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLAnimatedAction::createFromActionMap;
    // Installs the shader on the target (target tag above 0: the layer's child with that tag, unless the
    // given node carries it; -1: the whole page scene) and returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    // The map last read from "shader".
    engine::ValueMap getShader() const { return shader_.shader; }
    void setShader(engine::ValueMap shader) { shader_.shader = std::move(shader); }

    // Installs a shader map on the node: a new program from "vertex" and "fragment" (file names of the
    // book, or of the app's assets when local), the built-in uniforms WinSize, inputParamX, inputParamY
    // and startTime, then the book's "uniforms" in order. An empty map gives the node back the default
    // program; a map without both files, or files that do not build, leave its program as it is. True
    // when the node draws with what the map asks for.
    static bool enableShader(const RunningBook& book, const engine::ValueMap& shader, engine::Node& node,
                             bool localPath);

private:
    struct ShaderFields {
        engine::ValueMap shader;
    };
    ShaderFields shader_;
};

} // namespace quillon
