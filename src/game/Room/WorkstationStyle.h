#pragma once
// WorkstationStyle: the materials of a station's named parts; the workstation builder applies them.
#include "Room/StyleSO.h"

#include "engine/content/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Material.h"

#include <string>
#include <vector>

namespace Ostrel::Styles {

struct WorkstationMeshMaterialPair {
    std::string PartName;
    std::vector<Engine::Ref<Engine::Material>> Materials;
};

class WorkstationStyle : public StyleSO {
public:
    std::vector<WorkstationMeshMaterialPair> MeshMaterialPairs;
};

} // namespace Ostrel::Styles

// In content: { "PartName": "Desk", "Materials": ["asset:records/materials/Oak"] }.
template <> struct Engine::FieldCodec<Ostrel::Styles::WorkstationMeshMaterialPair> {
    static const char* Kind() { return "mesh material pair"; }
    static void Read(const ContentValue& j, Ostrel::Styles::WorkstationMeshMaterialPair& out,
                     const LoadContext& ctx);
    static void Copy(const Ostrel::Styles::WorkstationMeshMaterialPair& s,
                     Ostrel::Styles::WorkstationMeshMaterialPair& d, const CloneContext&) {
        d = s;
    }
};
