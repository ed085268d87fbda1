/*
 * Adds the text, its size and its alignment to Graphic as plain public fields, so a write is
 * stored as given and runs no code here.
 */
#pragma once
// TextLabel: a line or block of text drawn in the widget's rectangle.
#include "engine/content/EnumNames.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Pairs each anchor with its spelling as text. The table is separate from the enum, so a new
// anchor needs an entry here as well, or it has no name.
template <> struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, std::string_view> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
    static constexpr bool defined = true;
};

class TextLabel : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    TextLabel() = default;
};

} // namespace Engine
