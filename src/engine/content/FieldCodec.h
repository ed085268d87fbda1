/*
 * Chooses at compile time, from a field's C++ type, the code that reads it from content, copies it
 * to a clone and names its kind. Read checks the value and reports a mismatch through LoadContext;
 * Copy gets a CloneContext, which matters only where references are involved. Lists hand each
 * element to the element type's own codec, so both contexts travel down to references nested in
 * lists.
 */
#pragma once
// How a field of each C++ type is read from a content file and copied when an object is cloned.
// Supported: bool, integers, float, double, std::string, enums (number or registered name), Vector2/3,
// Quaternion (Euler degrees [x, y, z] or [x, y, z, w]), Color ([r, g, b, a] or "#rrggbb[aa]"), Rect,
// std::vector of any of these, and Ref<T> to scene objects ("id", "id#ComponentType") or assets
// ("asset:records/costs/PCRoom", "asset:prefabs/Customer").
#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/content/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

// What a field reader needs: where it is (for messages) and how to find what a reference names.
struct LoadContext {
    // As a view this must refer to text owned elsewhere, whereas the names below are copies that a
    // nested reader can change in its own context.
    std::string_view file; // outlives the context: contexts live only while a file is read
    std::string object, component, field;
    // Any of the three finders may be left empty; ResolveReference then treats whatever it would
    // have looked up as not found.
    std::function<GameObject*(const std::string& id)> findObject;
    std::function<Object*(const std::string& address)> findAsset;
    std::function<Component*(GameObject*, const std::string& typeName)> findComponentByTypeName;

    // The readers rely on this not returning: they use the value straight after a failed check
    // without a return of their own.
    [[noreturn]] void Fail(const std::string& what) const;
};

// Maps originals to clones while an object tree is copied.
struct CloneContext {
    // Must hold every object of the copied tree before fields are copied. A reference to an object
    // not yet entered would keep pointing at the original.
    std::unordered_map<const Object*, Object*> map;
    template <class T> T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(ObjectOf(original));
        // A target outside the copied tree, such as an asset or another scene object, is shared:
        // the clone refers to the same one as the original.
        if (it == map.end()) return original;
        return dynamic_cast<T*>(it->second);
    }
};

// Left undefined on purpose of the design: a field type with no specialisation below stops the
// build. `Enable` lets one specialisation cover a whole family of types through enable_if.
template <class T, class Enable = void> struct FieldCodec;

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static const char* Kind() {
        // bool has to be tested first because it is an integral type too and would otherwise be
        // called "int".
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_integral_v<T>)
            return "int";
        else
            return "float";
    }
    static void Read(const ContentValue& j, T& out, const LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ctx.Fail("expected true or false, found " + JsonKind(j));
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            // The test is on how the number was written: 3 is accepted, 3.0 is refused even though
            // its value is whole.
            if (!j.is_number_integer()) ctx.Fail("expected a whole number, found " + JsonKind(j));
            out = j.get<T>();
        } else {
            // Whole numbers pass as well, so 3 can be written for a float field.
            if (!j.is_number()) ctx.Fail("expected a number, found " + JsonKind(j));
            out = j.get<T>();
        }
    }
    static void Copy(const T& src, T& dst, const CloneContext&) { dst = src; }
};

template <> struct FieldCodec<std::string> {
    static const char* Kind() { return "text"; }
    static void Read(const ContentValue& j, std::string& out, const LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text, found " + JsonKind(j));
        out = j.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, const CloneContext&) { d = s; }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Kind() { return "enum"; }
    static void Read(const ContentValue& j, E& out, const LoadContext& ctx) {
        // Numbers are accepted for every enumeration, whether or not it has registered names.
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int>());
            return;
        }
        // A specialisation of EnumNames needs `defined` set to true as well as its list. Otherwise
        // this branch is left out and a text falls through to the failure at the end. Names must
        // match exactly, including case.
        if constexpr (EnumNames<E>::defined) {
            if (j.is_string()) {
                auto text = j.get<std::string>();
                for (auto& [value, n] : EnumNames<E>::names)
                    if (n == text) {
                        out = value;
                        return;
                    }
                ctx.Fail("unknown value \"" + text + "\"");
            }
        }
        ctx.Fail("expected an enumeration value, found " + JsonKind(j));
    }
    static void Copy(const E& s, E& d, const CloneContext&) { d = s; }
};

// `what` describes the expected shape and is put into the error message after "expected".
void ReadFloats(const ContentValue& j, float* out, size_t count, const LoadContext& ctx, const char* what);

template <> struct FieldCodec<Vector2> {
    static const char* Kind() { return "vector2"; }
    // Reading into a local array first means a failed read leaves the field as it was; the other
    // fixed-length types do the same.
    static void Read(const ContentValue& j, Vector2& v, const LoadContext& ctx) {
        float f[2];
        ReadFloats(j, f, 2, ctx, "[x, y]");
        v = {f[0], f[1]};
    }
    static void Copy(const Vector2& s, Vector2& d, const CloneContext&) { d = s; }
};
template <> struct FieldCodec<Vector3> {
    static const char* Kind() { return "vector3"; }
    static void Read(const ContentValue& j, Vector3& v, const LoadContext& ctx) {
        float f[3];
        ReadFloats(j, f, 3, ctx, "[x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static void Copy(const Vector3& s, Vector3& d, const CloneContext&) { d = s; }
};
template <> struct FieldCodec<Quaternion> {
    static const char* Kind() { return "rotation"; }
    static void Read(const ContentValue& j, Quaternion& q, const LoadContext& ctx);
    static void Copy(const Quaternion& s, Quaternion& d, const CloneContext&) { d = s; }
};
template <> struct FieldCodec<Color> {
    static const char* Kind() { return "color"; }
    static void Read(const ContentValue& j, Color& c, const LoadContext& ctx);
    static void Copy(const Color& s, Color& d, const CloneContext&) { d = s; }
};
template <> struct FieldCodec<Rect> {
    static const char* Kind() { return "rect"; }
    static void Read(const ContentValue& j, Rect& r, const LoadContext& ctx) {
        float f[4];
        ReadFloats(j, f, 4, ctx, "[x, y, width, height]");
        r = {f[0], f[1], f[2], f[3]};
    }
    static void Copy(const Rect& s, Rect& d, const CloneContext&) { d = s; }
};

template <class T> struct FieldCodec<std::vector<T>> {
    // Goes one level deep, since it asks the element for Kind(): a list of lists of int gives
    // "list of list".
    static std::string KindText() { return std::string("list of ") + FieldCodec<T>::Kind(); }
    static const char* Kind() { return "list"; }
    static void Read(const ContentValue& j, std::vector<T>& out, const LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list, found " + JsonKind(j));
        // The content replaces the earlier elements rather than adding to them. This comes after
        // the kind check, so a value that is not a list leaves the field untouched, while a bad
        // element leaves the ones read before it.
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element gets its own copy of the context so that messages name its position:
            // the third entry of "seats" reports as "seats[2]", and lists inside it add a further
            // index.
            LoadContext item = ctx;
            item.field = ctx.field + "[" + std::to_string(i) + "]";
            T value{};
            FieldCodec<T>::Read(j[i], value, item);
            out.push_back(std::move(value));
        }
    }
    // Elements go through their own codec instead of a plain vector assignment, so that references
    // in a list are remapped to the clones. `s` and `d` must be different vectors, because
    // clearing `d` first would empty the source.
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneContext& c) {
        d.clear();
        d.reserve(s.size());
        for (auto& e : s) {
            T v{};
            FieldCodec<T>::Copy(e, v, c);
            d.push_back(std::move(v));
        }
    }
};

// Returns null only for a null or empty text, meaning "no reference"; a name that can't be
// resolved throws. `pick` finds the target on an object named by id alone, and `accept` judges the
// component named after '#'. Either refuses by returning null.
Object* ResolveReference(const ContentValue& j, const LoadContext& ctx,
                         const std::function<Object*(GameObject*)>& pick,
                         const std::function<Object*(Component*)>& accept, const std::string& typeName);

template <class T> struct FieldCodec<Ref<T>> {
    static const char* Kind() { return "reference"; }
    static void Read(const ContentValue& j, Ref<T>& out, const LoadContext& ctx) {
        static const std::string typeName = TypeNameOf<T>(); // demangled once, not at every reference
        Object* o = ResolveReference(
            j, ctx,
            [](GameObject* go) -> Object* {
                if constexpr (std::is_same_v<T, GameObject>)
                    return go;
                else if constexpr (std::is_same_v<T, Transform>)
                    return go->transform();
                else {
                    // For other types a plain id means whatever GetComponent<T> finds on that
                    // object; "id#ComponentType" names the component type explicitly.
                    T* c = go->GetComponent<T>();
                    return c ? ObjectOf(c) : nullptr;
                }
            },
            [](Component* c) -> Object* {
                // In a GameObject field "desk1#Seat" still refers to the object, but only if it
                // has that component.
                if constexpr (std::is_same_v<T, GameObject>)
                    return c->gameObject();
                else
                    return dynamic_cast<T*>(c) ? c : nullptr;
            },
            typeName);
        // Resets explicitly, so null or "" in the content clears a reference that was set before.
        if (!o) {
            out.Reset();
            return;
        }
        // Object and component targets were matched to T above, but an asset arrives unchecked, so
        // an asset of the wrong type is caught here.
        T* target = dynamic_cast<T*>(o);
        if (!target) ctx.Fail("the reference is not a " + typeName);
        out = Ref<T>(target);
    }
    // A reference into the copied tree moves to the matching clone: if A refers to B and both are
    // copied, A's clone refers to B's clone.
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneContext& c) { d = Ref<T>(c.Remap(s.Get())); }
};

} // namespace Engine
