#pragma once
// Sets up the serialiser once, from the engine's start-up hooks before the first scene loads: the
// process-wide default options become the standard options (no compression) with this resolver chain, first
// match wins:
//   GeneratedResolver (the save types), then the engine's built-in (primitives, texts, byte arrays),
//   engine value types (vectors, quaternions, colours) and collections (lists, optionals, maps).

namespace Ostrel::SaveUtility {

class MessagePackInitializer {
public:
    // A second call does nothing.
    static void Initialize();
    static bool IsRegistered();
};

} // namespace Ostrel::SaveUtility
