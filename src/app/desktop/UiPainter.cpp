#include "desktop/UiPainter.h"

#include "desktop/ImageFill.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/visuals/Screen.h"

#include <cmath>

namespace App {
namespace {

// A clip rectangle in engine pixels (bottom-left origin) as SDL's; false when nothing of it is left.
bool ToSdlClip(Engine::Rect clip, SDL_Rect& out) {
    const float height = static_cast<float>(Engine::Screen::height());
    const int x0 = static_cast<int>(std::floor(clip.xMin())), x1 = static_cast<int>(std::ceil(clip.xMax()));
    const int y0 = static_cast<int>(std::floor(height - clip.yMax()));
    const int y1 = static_cast<int>(std::ceil(height - clip.yMin()));
    out = {x0, y0, x1 - x0, y1 - y0};
    return out.w > 0 && out.h > 0;
}

// Screen pixels per unit of the widget's own rectangle (1 on an overlay canvas at scale 1).
float ProjectedScale(const Engine::Graphic& graphic, const Engine::Vector3 corners[4]) {
    const Engine::RectTransform* rt = graphic.rectTransform();
    const float own = rt ? rt->rect().height : 0;
    const float dx = corners[1].x - corners[0].x, dy = corners[1].y - corners[0].y;
    const float projected = std::sqrt(dx * dx + dy * dy);
    return own > 0 && projected > 0 ? projected / own : 1.0f;
}

} // namespace

UiPaintCount UiPainter::Paint(SDL_Renderer* renderer) {
    Engine::UiDrawList::Build(items_);
    UiPaintCount count;
    bool clipping = false;
    for (const Engine::UiDrawItem& item : items_) {
        if (item.color.a <= 0) continue;
        if (item.clipped) {
            SDL_Rect clip;
            if (!ToSdlClip(item.clip, clip)) continue;
            SDL_RenderSetClipRect(renderer, &clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer, nullptr);
            clipping = false;
        }
        if (const auto* image = dynamic_cast<const Engine::Image*>(item.graphic)) {
            if (PaintImage(renderer, *image, item)) ++count.images;
        } else if (const auto* label = dynamic_cast<const Engine::TextLabel*>(item.graphic)) {
            if (texts_.Draw(renderer, *label, item.corners, ToSdlColor(item.color),
                            ProjectedScale(*label, item.corners)))
                ++count.texts;
        }
    }
    if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
    return count;
}

bool UiPainter::PaintImage(SDL_Renderer* renderer, const Engine::Image& image,
                           const Engine::UiDrawItem& item) {
    ImageFillShape(image, fill_);
    if (fill_.size() < 3) return false;
    const float height = static_cast<float>(Engine::Screen::height());
    points_.clear();
    for (Engine::Vector2 uv : fill_) {
        const Engine::Vector3 p = PointInQuad(item.corners, uv);
        points_.push_back({p.x, height - p.y});
    }
    polygons_.Fill(renderer, points_, ToSdlColor(item.color));
    return true;
}

} // namespace App
