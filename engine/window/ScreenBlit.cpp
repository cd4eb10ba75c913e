/*
 * Paints one texture over a rectangle of whatever framebuffer is bound, using a small GL program
 * and a buffer of four corners. create() runs build() once to make both and hands out an object
 * only if that worked. draw() then sets the viewport, blending, scissor, colour mask, program and
 * vertex arrays itself, because other code draws in the same context, and it leaves them changed
 * on return. The context must be current for destruction too, since the destructor deletes GL
 * objects.
 */
#include "engine/window/ScreenBlit.h"

#include <GLES2/gl2.h>

namespace eng {
namespace {

// Texture coordinates come from the corner itself: -1 becomes 0 and 1 becomes 1, so the whole
// texture spans the viewport.
const char* kVertexShader = R"(
attribute vec2 a_position;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_uv = a_position * 0.5 + 0.5;
}
)";

// Alpha is written as 1 whatever the texture holds, so the target ends up opaque.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(texture2D(u_texture, v_uv).rgb, 1.0);
}
)";

// Returns 0 when compilation fails, having deleted the shader; build() tests for that 0.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    glDeleteShader(shader);
    return 0;
}

// Triangle strip order: bottom left, bottom right, top left, top right. The two triangles share
// the middle two corners.
constexpr float kCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

}  // namespace

std::unique_ptr<ScreenBlit> ScreenBlit::create() {
    std::unique_ptr<ScreenBlit> blit(new ScreenBlit);
    if (!blit->build()) return nullptr;
    return blit;
}

ScreenBlit::~ScreenBlit() {
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool ScreenBlit::build() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
    }
    // A shader attached to a program is only marked here and lives until the program goes. If just
    // one compiled, this frees it.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) return false;
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // The unlinked program stays in program_; create() drops the object and its destructor deletes
    // it.
    if (ok != GL_TRUE) return false;
    position_ = glGetAttribLocation(program_, "a_position");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    return true;
}

void ScreenBlit::draw(unsigned texture, int x, int y, int width, int height) const {
    glViewport(x, y, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(sampler_, 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Arrays another program left on would be read here too.
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
    glEnableVertexAttribArray(static_cast<GLuint>(position_));
    // With a buffer bound, the null pointer means offset 0 into that buffer.
    glVertexAttribPointer(static_cast<GLuint>(position_), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace eng
