/*
 * Registers the settings record so that content can fill its eight lists by name. The quoted names
 * are the keys that content uses, so renaming one cuts the link to existing data. The lists are
 * registered separately, and nothing here makes their lengths agree.
 */
#include "Level/ZoningSettingsSO.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {
namespace {
const auto g_registration = Engine::TypeRegistry::Record<ZoningSettingsSO>("ZoningSettingsSO")
                                .Field("WallColors", &ZoningSettingsSO::WallColors)
                                .Field("WallTextures", &ZoningSettingsSO::WallTextures)
                                .Field("FloorColors", &ZoningSettingsSO::FloorColors)
                                .Field("FloorTextures", &ZoningSettingsSO::FloorTextures)
                                .Field("CarpetColors", &ZoningSettingsSO::CarpetColors)
                                .Field("CarpetTextures", &ZoningSettingsSO::CarpetTextures)
                                .Field("CarpetCornerTextures", &ZoningSettingsSO::CarpetCornerTextures)
                                .Field("CarpetEndTextures", &ZoningSettingsSO::CarpetEndTextures);
}
} // namespace Ostrel
