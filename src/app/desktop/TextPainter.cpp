/*
 * Turns label text into textures with SDL_ttf and places them as images in a batch. OpenFont must
 * succeed first, because Draw returns early while no font path is set. Draw keeps one entry per
 * label id, calls Render when the text, pixel size, wrap width or alignment differs from the
 * entry, and stamps the entry with the current frame number. EndFrame advances that number and
 * uses the stamps to drop entries left undrawn. Textures are made and deleted here, so a GL
 * context must be current for these calls.
 */
#include "desktop/TextPainter.h"

#include "desktop/Batch2D.h"
#include "engine/ui/TextLabel.h"
#include "engine/visuals/Screen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace App {
namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", // Debian, Ubuntu
    "/usr/share/fonts/TTF/DejaVuSans.ttf",             // Arch
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",          // Fedora
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};
constexpr int kMinPixels = 1, kMaxPixels = 400;
// Serves as both the age limit and the interval between sweeps in EndFrame, counted in frames, not
// in time.
constexpr std::int64_t kForgetAfterFrames = 120;

// The results 0, 1 and 2 for left, centre and right are also the values SDL_ttf uses for its
// wrapped alignment, so Render passes them on unchanged.
int HorizontalOf(Engine::TextAnchor a) {
    using A = Engine::TextAnchor;
    switch (a) {
    case A::UpperCenter:
    case A::MiddleCenter:
    case A::LowerCenter:
        return 1;
    case A::UpperRight:
    case A::MiddleRight:
    case A::LowerRight:
        return 2;
    default:
        return 0;
    }
}
int VerticalOf(Engine::TextAnchor a) {
    using A = Engine::TextAnchor;
    switch (a) {
    case A::MiddleLeft:
    case A::MiddleCenter:
    case A::MiddleRight:
        return 1;
    case A::LowerLeft:
    case A::LowerCenter:
    case A::LowerRight:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// Fonts have to be closed before TTF_Quit, which shuts down the library they belong to.
TextPainter::~TextPainter() {
    Clear();
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

std::string TextPainter::OpenFont() {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) return {};
        ttfStarted_ = true;
    }
    for (const char* path : kFontPaths) {
        std::error_code ec;
        // The error_code overload reports an unreadable path as false instead of throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        fontPath_ = path;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
        // A trial opening that reads fontPath_, which is why the path is set first and cleared
        // again on failure. The opened font stays cached for labels of 14 pixels.
        if (FontOfSize(14)) return fontPath_;
        fontPath_.clear();
    }
    return {};
}

// Opens each size once and keeps it until the destructor. A failed opening is not stored, so the
// next request for that size tries again.
TTF_Font* TextPainter::FontOfSize(int pixels) {
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixels);
    if (font) fonts_.emplace(pixels, font);
    return font;
}

bool TextPainter::Render(Entry& entry) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
    // Zeroed before anything can fail, so that every early return leaves an entry without a
    // texture, which Draw skips.
    entry.texture = 0;
    TTF_Font* font = FontOfSize(entry.pixels);
    if (!font) return false;
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    // The alignment is a state of the font, which all labels of this pixel size share, so it is
    // set before each rendering.
    TTF_SetFontWrappedAlign(font, entry.align);
#endif
    // White, tinted to the label's colour when drawn, so that a colour change needs no new texture.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, entry.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(entry.wrap));
    if (!surface) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    // Wider or taller than the driver takes (a label right in front of the camera): not drawn.
    if (rgba->w > maxTextureSize_ || rgba->h > maxTextureSize_) {
        SDL_FreeSurface(rgba);
        return false;
    }
    entry.width = rgba->w;
    entry.height = rgba->h;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // Surface rows may be padded. GL counts the row length in pixels, hence the pitch in bytes
    // divided by the 4 bytes of an RGBA pixel; it goes back to 0 afterwards so that later uploads
    // are read as tightly packed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The default minifying filter needs mipmaps, and only level 0 is uploaded, so the texture
    // would be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return true;
}

bool TextPainter::Draw(Batch2D& batch, const Engine::TextLabel& label, const Engine::Vector3 corners[4],
                       Engine::Color color, float scale) {
    if (!hasFont() || label.text.empty() || color.a <= 0) return false;
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    // The upright box around the four corners, with y turned to run downwards. A NaN coordinate
    // loses every comparison and is passed over; if all are NaN, the infinities remain and the
    // window test below rejects the label.
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        left = std::min(left, corners[i].x);
        right = std::max(right, corners[i].x);
        top = std::min(top, screenHeight - corners[i].y);
        bottom = std::max(bottom, screenHeight - corners[i].y);
    }
    // Off the window (a world label beside or below the view, however large it projects): nothing to draw.
    const float screenWidth = static_cast<float>(Engine::Screen::width());
    if (!(right > 0 && left < screenWidth && bottom > 0 && top < screenHeight)) return false;
    const float size = static_cast<float>(label.fontSize) * scale;
    // Rounded to a whole size so that fonts and textures can be reused: font size 14 at scale 1.5
    // gives 21 pixels.
    const int pixels = std::isfinite(size)
                           ? std::clamp(static_cast<int>(std::lround(size)), kMinPixels, kMaxPixels)
                           : kMinPixels;
    const int wrap = static_cast<int>(std::clamp(right - left, 0.0f, static_cast<float>(maxTextureSize_)));
    const int align = HorizontalOf(label.alignment);

    Entry& entry = entries_[label.GetInstanceID()];
    // Stamped even when the entry has no texture, so that a text that failed stays remembered for
    // as long as its label is requested.
    entry.lastDrawn = frame_;
    if (!entry.rendered || entry.text != label.text || entry.pixels != pixels || entry.wrap != wrap ||
        entry.align != align) {
        entry.text = label.text;
        entry.pixels = pixels;
        entry.wrap = wrap;
        entry.align = align;
        entry.rendered = true; // a text that cannot be rendered is not tried again every frame
        Render(entry);
    }
    if (!entry.texture) return false;
    const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
    // With left 100, right 300 and a texture 80 wide, x is 100, 160 or 220 for left, centre and
    // right.
    const float x = align == 0 ? left : align == 1 ? (left + right - w) * 0.5f : right - w;
    const int vertical = VerticalOf(label.alignment);
    const float y = vertical == 0 ? top : vertical == 1 ? (top + bottom - h) * 0.5f : bottom - h;
    // Whole pixels keep the glyphs sharp; the batch works bottom-up.
    batch.Image(entry.texture, {std::round(x), screenHeight - std::round(y) - h, w, h}, color);
    return true;
}

void TextPainter::EndFrame() {
    ++frame_;
    if (frame_ % kForgetAfterFrames != 0) return;
    // An entry goes at the first sweep that finds it at least 120 frames old: last drawn in frame
    // 120 it goes at 240, but last drawn in 121 it stays until 360.
    std::erase_if(entries_, [&](auto& pair) {
        if (frame_ - pair.second.lastDrawn < kForgetAfterFrames) return false;
        if (pair.second.texture) glDeleteTextures(1, &pair.second.texture);
        return true;
    });
}

// Fonts stay open, so labels drawn afterwards are simply rendered again.
void TextPainter::Clear() {
    for (auto& [id, entry] : entries_)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    entries_.clear();
}

} // namespace App
