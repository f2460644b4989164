#pragma once

// Shader sources that tests install as a book would.
namespace shaders {

// Passes the position through the node's projection and the texture coordinate on, as a book's vertex
// shader does.
inline constexpr const char* plainVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
)";

} // namespace shaders
