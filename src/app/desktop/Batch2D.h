#pragma once
// Flat drawing over the 3D view for the interface: coloured triangle fans and textured rectangles (texts) in
// engine screen pixels (bottom-left origin), batched into as few draws as the textures and clip rectangles
// allow. Begin() starts a frame's interface; End() draws what is left. The vertex list keeps its storage.
#include "desktop/GlProgram.h"
#include "engine/math/Vector.h"

#include <epoxy/gl.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace App {

class Batch2D {
public:
    Batch2D() = default;
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;
    ~Batch2D();

    std::string Init();
    void Begin(int width, int height);
    // A convex polygon (or one star-shaped around its first point) filled with one colour.
    void Fill(std::span<const Engine::Vector2> points, Engine::Color color);
    // A texture over the rectangle, tinted by `color` (white draws the texture as it is).
    void Image(GLuint texture, Engine::Rect rect, Engine::Color color);
    // Clips what follows to the rectangle (engine pixels), or stops clipping.
    void Clip(std::optional<Engine::Rect> rect);
    void End();

private:
    struct Vertex {
        float x, y, u, v;
        float color[4];
    };
    void Use(GLuint texture);
    void Flush();

    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0, white_ = 0, texture_ = 0;
    GLint screen_ = -1;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

} // namespace App
