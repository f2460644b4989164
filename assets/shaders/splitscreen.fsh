// The loading bar: the picture at full strength left of inputParamX (the progress, 0 to 1 across the
// picture) and dimmed to grey right of it.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_color;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform float inputParamX;

void main() {
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (v_texCoord.x > inputParamX) {
        float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114)) * 0.4;
        color.rgb = vec3(grey);
    }
    gl_FragColor = color;
}
