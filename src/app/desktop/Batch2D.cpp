/*
 * Collects coloured, textured triangles in a vertex list and sends them to OpenGL in as few draws
 * as it can. Init() must succeed once with a current context; after that each frame runs Begin(),
 * any mix of Fill(), Image() and Clip(), then End(). All waiting vertices share one texture and
 * one clip state, so a change of either flushes the list first. Shapes are drawn in the order of
 * the calls, later ones over earlier ones.
 */
#include "desktop/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace App {
namespace {

// Maps pixels to OpenGL's -1 to 1 range: on a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 =
// -0.5. Both systems have y going up, so nothing is flipped here.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 textureUv;
out vec4 tint;
void main() {
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
    textureUv = uv;
    tint = color;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 textureUv;
in vec4 tint;
uniform sampler2D image;
out vec4 fragment;
void main() {
    fragment = texture(image, textureUv) * tint;
}
)";

} // namespace

// Needs the OpenGL context to be still current. The zero tests let an object be destroyed whose
// Init() failed or was not called.
Batch2D::~Batch2D() {
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::string Batch2D::Init() {
    if (std::string error = program_.Build(kVertexShader, kFragmentShader); !error.empty()) return error;
    screen_ = program_.Uniform("screen");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    // The buffer must be bound before the glVertexAttribPointer calls, since each of them records
    // the buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    // A Vertex is eight floats, 32 bytes: position at byte 0, uv at 8, colour at 16. The attribute
    // numbers match the locations in the vertex shader.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    // Plain colours sample a white texel.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with the single level given here the texture
    // would be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return {};
}

// Sets the program, blending and texture unit for the whole frame. Flush() does not set them
// again, so other drawing code must not change them before End().
void Batch2D::Begin(int width, int height) {
    vertices_.clear();
    texture_ = white_;
    glUseProgram(program_.id());
    glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
}

void Batch2D::Use(GLuint texture) {
    if (texture == texture_) return;
    // Flush() binds texture_, so the waiting vertices have to go out before it changes.
    Flush();
    texture_ = texture;
}

void Batch2D::Fill(std::span<const Engine::Vector2> points, Engine::Color color) {
    if (points.size() < 3 || color.a <= 0) return;
    Use(white_);
    auto at = [&](Engine::Vector2 p) {
        return Vertex{p.x, p.y, 0.5f, 0.5f, {color.r, color.g, color.b, color.a}};
    };
    // A fan around the first point: n points give n - 2 triangles, so five points make three
    // triangles and nine vertices.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        vertices_.push_back(at(points[0]));
        vertices_.push_back(at(points[i]));
        vertices_.push_back(at(points[i + 1]));
    }
}

// The draw is put off until the next flush, so the texture must stay alive and unchanged until
// then.
void Batch2D::Image(GLuint texture, Engine::Rect r, Engine::Color color) {
    if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
    Use(texture);
    const float c[4] = {color.r, color.g, color.b, color.a};
    // Texture rows run top first: v = 0 is the rectangle's top.
    const Vertex bl{r.x, r.y, 0, 1, {c[0], c[1], c[2], c[3]}},
        tl{r.x, r.y + r.height, 0, 0, {c[0], c[1], c[2], c[3]}};
    const Vertex tr{r.x + r.width, r.y + r.height, 1, 0, {c[0], c[1], c[2], c[3]}};
    const Vertex br{r.x + r.width, r.y, 1, 1, {c[0], c[1], c[2], c[3]}};
    vertices_.insert(vertices_.end(), {bl, tl, tr, bl, tr, br});
}

void Batch2D::Clip(std::optional<Engine::Rect> rect) {
    // The scissor test acts when triangles are drawn, so those added under the old clip must be
    // drawn before it changes.
    Flush();
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21, a
    // width of 11.
    const int x0 = static_cast<int>(std::floor(rect->xMin())), x1 = static_cast<int>(std::ceil(rect->xMax()));
    const int y0 = static_cast<int>(std::floor(rect->yMin())), y1 = static_cast<int>(std::ceil(rect->yMax()));
    glEnable(GL_SCISSOR_TEST);
    // OpenGL refuses a negative size, so an inverted rectangle is clipped to nothing instead.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Batch2D::Flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (vertices_.size() > capacity_) {
        // At least doubling keeps reallocations rare: from 100, a need of 150 gives 200, and a
        // need of 250 gives 250.
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void Batch2D::End() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace App
