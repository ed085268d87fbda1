/*
 * Paints the interface by walking a freshly built draw list in order and sending each item to a
 * batch between Begin and End. Images become filled polygons and labels go to the shared text
 * painter, which adds to the same batch, so both keep their order in the list. The clip is carried
 * from item to item and lifted at the first visible item without one.
 */
#include "desktop/UiPainter.h"

#include "desktop/ImageFill.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <cmath>

namespace App {
namespace {

// Screen pixels per unit of the widget's own rectangle (1 on an overlay canvas at scale 1).
float ProjectedScale(const Engine::Graphic& graphic, const Engine::Vector3 corners[4]) {
    const Engine::RectTransform* rt = graphic.rectTransform();
    const float own = rt ? rt->rect().height : 0;
    // Measures the left edge, from bottom-left to top-left corner, as a length, so a rotated
    // widget keeps its scale. A rectangle 50 units high with a 100 pixel edge gives 2.
    const float dx = corners[1].x - corners[0].x, dy = corners[1].y - corners[0].y;
    const float projected = std::sqrt(dx * dx + dy * dy);
    return own > 0 && projected > 0 ? projected / own : 1.0f;
}

} // namespace

UiPaintCount UiPainter::Paint(int width, int height) {
    Engine::UiDrawList::Build(items_);
    batch_.Begin(width, height);
    UiPaintCount count;
    bool clipping = false;
    for (const Engine::UiDrawItem& item : items_) {
        if (item.color.a <= 0) continue;
        if (item.clipped) {
            // An empty clip hides the whole item.
            if (item.clip.width <= 0 || item.clip.height <= 0) continue;
            batch_.Clip(item.clip);
            clipping = true;
        } else if (clipping) {
            batch_.Clip(std::nullopt);
            clipping = false;
        }
        if (const auto* image = dynamic_cast<const Engine::Image*>(item.graphic)) {
            if (PaintImage(*image, item)) ++count.images;
        } else if (const auto* label = dynamic_cast<const Engine::TextLabel*>(item.graphic)) {
            if (texts_.Draw(batch_, *label, item.corners, item.color, ProjectedScale(*label, item.corners)))
                ++count.texts;
        }
    }
    batch_.End();
    return count;
}

// Maps the fill outline from the unit square into the item's corners; fewer than three points
// enclose no area.
bool UiPainter::PaintImage(const Engine::Image& image, const Engine::UiDrawItem& item) {
    ImageFillShape(image, fill_);
    if (fill_.size() < 3) return false;
    points_.clear();
    for (Engine::Vector2 uv : fill_) {
        const Engine::Vector3 p = PointInQuad(item.corners, uv);
        points_.push_back({p.x, p.y});
    }
    batch_.Fill(points_, item.color);
    return true;
}

} // namespace App
