#pragma once
// The part of an image's rectangle that its fill shows, in the rectangle's own fractions (u right, v up, both
// 0 to 1): a strip for horizontal and vertical fills, a fan around the pivot for radial ones (the centre for
// 360, the middle of the origin side for 180, the origin corner for 90). The points go around the shape,
// starting at the pivot for radial fills, so that a fan around the first point covers it.
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"

#include <vector>

namespace App {

// Fills `out` (cleared first). Nothing for an amount of 0 or less; the whole rectangle for an image that is
// not of the Filled type or is filled completely.
void ImageFillShape(const Engine::Image& image, std::vector<Engine::Vector2>& out);
void FillShape(Engine::FillMethod method, int origin, bool clockwise, float amount,
               std::vector<Engine::Vector2>& out);

// A point given in fractions of the quad with corners bottom-left, top-left, top-right, bottom-right.
Engine::Vector3 PointInQuad(const Engine::Vector3 corners[4], Engine::Vector2 uv);

} // namespace App
