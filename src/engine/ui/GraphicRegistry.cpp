/*
 * Keeps a flat array of the enabled graphics and finds those whose bounds hold a point. Each
 * graphic stores its own index into the array, so joining and leaving take no search. A query
 * first refreshes the bounds of an entry whose transform chain version has changed, or of all
 * entries after a change of layout epoch or screen size, then compares the point with them.
 */
#include "engine/ui/GraphicRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visuals/Screen.h"

namespace Engine {
namespace {

// The layout the kept bounds were computed for: a change of it makes them all stale.
struct Layout {
    unsigned epoch = 0;
    int width = -1, height = -1;
    bool operator==(const Layout&) const = default;
};
Layout& KeptLayout() {
    static Layout layout;
    return layout;
}

} // namespace

std::vector<GraphicRegistry::Entry>& GraphicRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void GraphicRegistry::Add(Graphic* graphic) {
    if (graphic->registryIndex_ >= 0) return;
    graphic->registryIndex_ = static_cast<int>(Entries().size());
    Entries().push_back({graphic, graphic->transform(), 0, {}});
}

void GraphicRegistry::Remove(Graphic* graphic) {
    auto& entries = Entries();
    const int index = graphic->registryIndex_;
    graphic->registryIndex_ = -1;
    if (index < 0 || static_cast<size_t>(index) >= entries.size() ||
        entries[static_cast<size_t>(index)].graphic != graphic)
        return;
    // The last entry fills the gap and learns its new index: taking index 1 out of four moves
    // entry 3 to 1. The order of the entries changes.
    entries[static_cast<size_t>(index)] = entries.back();
    entries[static_cast<size_t>(index)].graphic->registryIndex_ = index;
    entries.pop_back();
    graphic->registryIndex_ = -1; // it may have been the last one, moved onto itself
}

void GraphicRegistry::Reset() {
    // A graphic may outlive the reset; with its old index left in place, a later Add would return
    // early.
    for (const Entry& e : Entries())
        e.graphic->registryIndex_ = -1;
    Entries().clear();
    KeptLayout() = {};
}

void GraphicRegistry::GraphicsAt(Vector2 point, std::vector<Graphic*>& out) {
    const Layout now{RectTransform::LayoutEpoch(), Screen::width(), Screen::height()};
    // Decided before the kept layout is overwritten, so that one change refreshes every entry in
    // the loop.
    const bool stale = !(KeptLayout() == now);
    KeptLayout() = now;
    for (Entry& e : Entries()) {
        const std::uint64_t chain = e.transform->chainVersion();
        if (stale || chain != e.version) {
            const RectTransform* rt = e.graphic->GetComponent<RectTransform>();
            e.bounds = rt ? rt->GetWorldRect(chain) : Rect{};
            e.version = e.transform->chainVersion(); // placing the widget may have written its transform
        }
        const Rect& b = e.bounds;
        const float margin = RectTransform::BoundsMargin(b);
        if (point.x >= b.x - margin && point.x <= b.x + b.width + margin && point.y >= b.y - margin &&
            point.y <= b.y + b.height + margin)
            out.push_back(e.graphic);
    }
}

} // namespace Engine
