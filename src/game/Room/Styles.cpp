// Content registration of the style records and their plain entries.
#include "Room/RoomStyle.h"
#include "Room/WorkstationStyle.h"

#include "engine/content/TypeRegistry.h"

// Turns JSON objects of style content into plain structs and registers the style classes that hold
// them. Both readers walk the object's members, hand each known key's value to the codec of the
// field's type and report an unknown key through the load context. A key that is missing leaves
// that member of the output as the caller passed it. The registrations below run at static
// initialisation and tie content field names to members.
void Engine::FieldCodec<Ostrel::RoomSystem::RoomElement>::Read(const ContentValue& j,
                                                               Ostrel::RoomSystem::RoomElement& out,
                                                               const LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected { \"Template\": ..., \"Position\": ..., ... }, found " + JsonKind(j));
    for (auto& [member, value] : j.items()) {
        // Each member gets its own copy of the context, so one member's name never stays in the
        // path of the next. With the field "Elements" and the key "Position", the codec below
        // receives "Elements.Position".
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "Template")
            FieldCodec<Ref<Prefab>>::Read(value, out.Template, sub);
        else if (member == "Position")
            FieldCodec<Vector3>::Read(value, out.Position, sub);
        else if (member == "Rotation")
            FieldCodec<Quaternion>::Read(value, out.Rotation, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a room element");
    }
}

// Works like the room element reader, but the "Materials" list goes to the vector codec whole.
void Engine::FieldCodec<Ostrel::Styles::WorkstationMeshMaterialPair>::Read(
    const ContentValue& j, Ostrel::Styles::WorkstationMeshMaterialPair& out, const LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected { \"PartName\": ..., \"Materials\": [...] }, found " + JsonKind(j));
    for (auto& [member, value] : j.items()) {
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "PartName")
            FieldCodec<std::string>::Read(value, out.PartName, sub);
        else if (member == "Materials")
            FieldCodec<std::vector<Ref<Material>>>::Read(value, out.Materials, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a mesh material pair");
    }
}

namespace Ostrel::Styles {
namespace {
// Objects at namespace scope in one source file are initialised from top to bottom, so this base
// is registered before the two records that inherit from it. Keep it first.
const auto g_style = Engine::TypeRegistry::Abstract<StyleSO>("StyleSO")
                         .Field("StyleThumbnailSprite", &StyleSO::StyleThumbnailSprite)
                         .Field("StyleLevelText", &StyleSO::StyleLevelText)
                         .Field("StyleSelectionPanelHeaderText", &StyleSO::StyleSelectionPanelHeaderText)
                         .Field("ExpBenefit", &StyleSO::ExpBenefit)
                         .Field("RevenueBenefit", &StyleSO::RevenueBenefit)
                         .Field("FeaturedStyleHCPrice", &StyleSO::FeaturedStyleHCPrice);
const auto g_roomStyle = Engine::TypeRegistry::Record<RoomStyle>("RoomStyle")
                             .Inherits<StyleSO>()
                             .Field("RoomLevel", &RoomStyle::RoomLevel)
                             .Field("WallMaterials", &RoomStyle::WallMaterials)
                             .Field("FloorMaterial", &RoomStyle::FloorMaterial)
                             .Field("AdditionalRoomElements", &RoomStyle::AdditionalRoomElements);
const auto g_workstationStyle = Engine::TypeRegistry::Record<WorkstationStyle>("WorkstationStyle")
                                    .Inherits<StyleSO>()
                                    .Field("MeshMaterialPairs", &WorkstationStyle::MeshMaterialPairs);
} // namespace
} // namespace Ostrel::Styles
