/*
 * Builds the shader program for textured quads and sets its uniforms. create compiles both
 * shaders, links them and looks up the attribute and uniform locations, or returns null if a step
 * fails. For drawing, use has to come before setTarget, because glUniform calls act on the program
 * currently in use.
 */
#include "engine/render/QuadProgram.h"

#include <GLES2/gl2.h>

namespace eng {
namespace {

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character is allocated, so the buffer is never empty even when GL reports no
    // log.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    if (error) *error = shaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<QuadProgram> QuadProgram::create(std::string* error) {
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<QuadProgram> program(new QuadProgram);
    if (!program->build(error)) return nullptr;
    return program;
}

QuadProgram::~QuadProgram() {
    if (program_) glDeleteProgram(program_);
}

bool QuadProgram::build(std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only flagged for deletion and live on until the program is deleted, so
    // this is the one place that has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = "the quad shader does not link";
        // program_ stays set here; the destructor deletes it when create drops the object.
        return false;
    }
    position_ = static_cast<unsigned>(glGetAttribLocation(program_, "a_position"));
    uv_ = static_cast<unsigned>(glGetAttribLocation(program_, "a_uv"));
    color_ = static_cast<unsigned>(glGetAttribLocation(program_, "a_color"));
    projection_ = glGetUniformLocation(program_, "u_projection");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    return true;
}

void QuadProgram::use() const {
    glUseProgram(program_);
    // The sampler reads texture unit 0, so the quad's texture must be bound there.
    glUniform1i(sampler_, 0);
}

void QuadProgram::setTarget(int w, int h, bool flipY) const {
    // Both sizes must be above zero. For w = 200, sx is 0.01, so x = 0 maps to -1 and x = 200 to
    // 1. With flipY, y = 0 maps to 1 and y = h to -1.
    float sx = 2.0f / static_cast<float>(w), sy = 2.0f / static_cast<float>(h);
    if (flipY)
        glUniform4f(projection_, sx, -sy, -1.0f, 1.0f);
    else
        glUniform4f(projection_, sx, sy, -1.0f, -1.0f);
}

}  // namespace eng
