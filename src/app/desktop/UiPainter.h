#pragma once
// Draws the interface on top of the world from the engine's draw list, bottom first: images as their
// rectangles (or the part their fill shows) in their colour, texts through the text painter, each inside the
// clip of the masks above it. Colours already carry canvas-group alpha and selectable tints.
#include "desktop/Batch2D.h"
#include "desktop/TextPainter.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace Engine {
class Image;
}

namespace App {

struct UiPaintCount {
    int images = 0;
    int texts = 0;
};

class UiPainter {
public:
    explicit UiPainter(TextPainter& texts) : texts_(texts) {}

    std::string Init() { return batch_.Init(); }
    UiPaintCount Paint(int width, int height);

private:
    bool PaintImage(const Engine::Image& image, const Engine::UiDrawItem& item);

    TextPainter& texts_;
    Batch2D batch_;
    std::vector<Engine::UiDrawItem> items_;
    std::vector<Engine::Vector2> fill_;
    std::vector<Engine::Vector2> points_;
};

} // namespace App
