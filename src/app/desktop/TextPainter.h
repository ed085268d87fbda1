#pragma once
// Texts with SDL_ttf: the first font found on the machine (DejaVu Sans from Debian's fonts-dejavu-core,
// then a few other common places), opened once per pixel size. A label's text is rendered into a texture
// only when its text, size, width or alignment changes; the texture is tinted to the label's colour when
// drawn, and freed once the label has not been drawn for a while. Without a font, texts are not drawn; nor
// are labels off the window, or texts larger than the driver's largest texture.
#include "engine/math/Vector.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace Engine {
class TextLabel;
}

namespace App {

class Batch2D;

class TextPainter {
public:
    TextPainter() = default;
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;
    ~TextPainter();

    // Finds and opens the font; returns its path, empty when there is none.
    std::string OpenFont();
    bool hasFont() const { return !fontPath_.empty(); }

    // Draws the label's text inside `corners` (engine screen pixels: bottom-left, top-left, top-right,
    // bottom-right) at the label's font size times `scale` (screen pixels per unit of its canvas). Returns
    // whether anything was drawn.
    bool Draw(Batch2D& batch, const Engine::TextLabel& label, const Engine::Vector3 corners[4],
              Engine::Color color, float scale);
    // Once a frame, after drawing: frees the textures of labels that have not been drawn lately.
    void EndFrame();
    // Frees every texture.
    void Clear();

private:
    struct Entry {
        std::string text;
        int pixels = 0, wrap = 0, align = 0;
        bool rendered = false;
        GLuint texture = 0;
        int width = 0, height = 0;
        std::int64_t lastDrawn = 0;
    };
    TTF_Font* FontOfSize(int pixels);
    bool Render(Entry& entry);

    std::string fontPath_;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<int, Entry> entries_; // by the label's instance id
    std::int64_t frame_ = 0;
    GLint maxTextureSize_ = 2048; // the driver's, once the font is open
};

} // namespace App
