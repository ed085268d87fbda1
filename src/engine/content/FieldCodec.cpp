/*
 * Holds the readers that need no template: error reporting, fixed-length number lists, rotations,
 * colours and the lookup behind references. Each checks the shape of the value first and leaves
 * through LoadContext::Fail, which throws, so code after a failed check never runs.
 */
#include "engine/content/FieldCodec.h"

#include <cstdlib>

namespace Engine {

// Empty parts are skipped, giving for example "a.json: object 'desk1', field 'seats[2]': expected
// a list, found null".
void LoadContext::Fail(const std::string& what) const {
    std::string where = file.empty() ? std::string("content") : std::string(file);
    if (!object.empty()) where += ": object '" + object + "'";
    if (!component.empty()) where += ", component '" + component + "'";
    if (!field.empty()) where += ", field '" + field + "'";
    throw ContentError(where + ": " + what);
}

// `out` must have room for `count` floats. It is filled as the elements are checked, so a bad
// later element leaves the earlier ones written; the callers here pass a local array for that
// reason.
void ReadFloats(const ContentValue& j, float* out, size_t count, const LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != count)
        ctx.Fail(std::string("expected ") + what + ", found " + JsonKind(j));
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what + " of numbers");
        out[i] = j[i].get<float>();
    }
}

void FieldCodec<Quaternion>::Read(const ContentValue& j, Quaternion& q, const LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        float e[3];
        ReadFloats(j, e, 3, ctx, "Euler angles [x, y, z]");
        q = Quaternion::Euler(e[0], e[1], e[2]);
        return;
    }
    float f[4];
    // Every shape other than a list of three ends here, which is why the message names both forms.
    ReadFloats(j, f, 4, ctx, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    q = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
}

void FieldCodec<Color>::Read(const ContentValue& j, Color& c, const LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
            // strtoul stops at the first character it can't use, so "#12345g" leaves `end` on the
            // g and is refused.
            if (end && *end == '\0') {
                // Six digits get an opaque alpha: "#ff8000" becomes 0xff8000ff, which reads as 1,
                // 0.502, 0, 1.
                if (s.size() == 7) v = (v << 8) | 0xFF;
                c = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                     (v & 0xFF) / 255.0f};
                return;
            }
        }
        ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        ReadFloats(j, f, 3, ctx, "[r, g, b]");
        c = {f[0], f[1], f[2], 1};
        return;
    }
    float f[4];
    ReadFloats(j, f, 4, ctx, "a colour [r, g, b, a]");
    c = {f[0], f[1], f[2], f[3]};
}

Object* ResolveReference(const ContentValue& j, const LoadContext& ctx,
                         const std::function<Object*(GameObject*)>& pick,
                         const std::function<Object*(Component*)>& accept, const std::string& typeName) {
    if (j.is_null()) return nullptr;
    if (!j.is_string())
        ctx.Fail("expected a reference (an object id or \"asset:address\"), found " + JsonKind(j));
    std::string text = j.get<std::string>();
    if (text.empty()) return nullptr;
    // Tested before the '#' split, so an address may itself contain '#'. The asset's type is not
    // checked here; the caller does that.
    if (text.rfind("asset:", 0) == 0) {
        std::string address = text.substr(6);
        Object* asset = ctx.findAsset ? ctx.findAsset(address) : nullptr;
        if (!asset) ctx.Fail("dangling reference: no asset \"" + address + "\"");
        return asset;
    }
    std::string id = text, componentType;
    // "desk1#Seat" splits into id "desk1" and type "Seat"; "desk1#" leaves the type empty and is
    // treated like a plain "desk1".
    if (auto hash = text.find('#'); hash != std::string::npos) {
        id = text.substr(0, hash);
        componentType = text.substr(hash + 1);
    }
    GameObject* go = ctx.findObject ? ctx.findObject(id) : nullptr;
    if (!go) ctx.Fail("dangling reference: no object with id \"" + id + "\"");
    if (!componentType.empty()) {
        Component* c = ctx.findComponentByTypeName ? ctx.findComponentByTypeName(go, componentType) : nullptr;
        if (!c) ctx.Fail("dangling reference: object \"" + id + "\" has no " + componentType);
        Object* o = accept(c);
        if (!o) ctx.Fail("the reference \"" + text + "\" is not a " + typeName);
        return o;
    }
    Object* o = pick(go);
    if (!o) ctx.Fail("dangling reference: object \"" + id + "\" has no " + typeName);
    return o;
}

} // namespace Engine
