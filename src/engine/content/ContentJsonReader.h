#pragma once
// A fast reader of content files into the JSON library's tree. The files the game ships are plain JSON in
// ASCII; this reads those several times faster than the library's own parser, building the very tree the
// library builds (the same kinds of numbers, the last of a repeated key kept). Anything it does not read
// itself makes it give up and return no value: a byte outside ASCII, a \u escape, an integer too large for
// 64 bits, a float out of range, very deep nesting, or any syntax error. The caller then parses the file with
// the library, which gives the same tree or its own error message. Included only by engine/content sources.
#include "engine/content/ContentJson.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Engine::ContentJsonReader {

std::optional<Json> Read(std::span<const std::uint8_t> bytes);

} // namespace Engine::ContentJsonReader
