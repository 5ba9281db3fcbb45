// SPDX-License-Identifier: MIT

#include "engine/core/Serialize.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputCheck.h"

namespace bn {
using nlohmann::json;

namespace {

// A number of a float field: finite, within the float range and, for a bounded field, within
// +-maxMagnitude.
bool readFloat(const json& v, float& out, double maxMagnitude) {
    float f = 0;
    // A maxMagnitude of 0 means no bound of its own, so the value only has to get through
    // jsonToFloat. `out` is written last and keeps its old value on failure.
    if (!jsonToFloat(v, f) || (maxMagnitude > 0 && std::fabs(f) > maxMagnitude)) return false;
    out = f;
    return true;
}

// Takes between minN and n numbers. Elements the array leaves out are not touched, so a caller
// that allows fewer than n must fill `out` with defaults first. A bad element stops the loop with
// the earlier ones already written, which is why callers read into a local array.
bool readFloats(const json& v, float* out, int n, int minN, double maxMagnitude = 0) {
    if (!v.is_array() || static_cast<int>(v.size()) < minN || static_cast<int>(v.size()) > n) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!readFloat(v[i], out[i], maxMagnitude)) return false;
    }
    return true;
}

const char* kindName(FieldKind k) {
    switch (k) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "an array [x, y]";
    case FieldKind::Vec3: return "an array [x, y, z] or [x, y]";
    case FieldKind::Color: return "an array [r, g, b, a] or a \"#rrggbb[aa]\" string";
    case FieldKind::Enum: return "an enum name or integer";
    case FieldKind::ObjectRef: return "an object path or null";
    case FieldKind::ComponentRef: return "an object path (\"Path\" or \"Path:Class\") or null";
    case FieldKind::Asset: return "an asset path or null";
    case FieldKind::List: return "an array";
    }
    return "?";
}

bool parseColor(const json& v, Color& c) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Seven characters are "#rrggbb" and nine are "#rrggbbaa"; the length decides below
        // whether an alpha pair is read.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // `i` is the offset of a two-digit pair. In "#ff8000" the pairs at 1, 3 and 5 are ff, 80
        // and 00, which give 255/255 = 1, 128/255 = about 0.502 and 0.
        auto hex = [&](std::size_t i, float& out) {
            char* end = nullptr;
            std::string part = s.substr(i, 2);
            long n = std::strtol(part.c_str(), &end, 16);
            if (*end) return false;
            out = static_cast<float>(n) / 255.f;
            return true;
        };
        c.a = 1;
        return hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a));
    }
    // The array form needs three or four numbers, and a missing alpha stays 1. Channels are taken
    // as they come, without limiting them to 0..1 or applying the field's maxMagnitude.
    float f[4] = {1, 1, 1, 1};
    if (!readFloats(v, f, 4, 3)) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
}

// Sets one value of kind `kind` at `addr`.
std::string setValue(void* addr, FieldKind kind, const FieldInfo& f, const json& v, const PathResolver& resolve) {
    // Messages go by `kind`, not f.kind: for a list element f still describes the whole list,
    // while `kind` is that of the element.
    auto bad = [&] { return std::string("expected ") + kindName(kind) + ", got " + printable(v.dump()); };
    // Added only when the value had the right shape, so the reader can tell a number out of bounds
    // from a value of the wrong type.
    auto range = [&] {
        return f.maxMagnitude > 0 ? " (not a finite float within +-" + numberText(f.maxMagnitude) + ")"
                                  : std::string(" (not a finite float)");
    };
    switch (kind) {
    case FieldKind::Bool:
        if (!v.is_boolean()) return bad();
        *static_cast<bool*>(addr) = v.get<bool>();
        return {};
    case FieldKind::Int:
        // An integer that does not convert gets the note about 32 bits; a value of another type
        // gets only the expected kind.
        if (!jsonToInt32(v, *static_cast<int*>(addr)))
            return v.is_number_integer() ? bad() + " (beyond 32 bits)" : bad();
        return {};
    case FieldKind::Float:
        if (!readFloat(v, *static_cast<float*>(addr), f.maxMagnitude)) return v.is_number() ? bad() + range() : bad();
        return {};
    case FieldKind::String:
        if (!v.is_string()) return bad();
        *static_cast<std::string*>(addr) = v.get<std::string>();
        return {};
    case FieldKind::Vec2: {
        float x[2];
        // Both numbers are read into `x` before the field is assigned, so a bad second element
        // cannot leave half a vector behind.
        if (!readFloats(v, x, 2, 2, f.maxMagnitude)) return v.is_array() && v.size() == 2 ? bad() + range() : bad();
        *static_cast<Vec2*>(addr) = {x[0], x[1]};
        return {};
    }
    case FieldKind::Vec3: {
        // The zeros supply z for the two-element form: [3, 4] becomes (3, 4, 0).
        float x[3] = {0, 0, 0};
        if (!readFloats(v, x, 3, 2, f.maxMagnitude))
            return v.is_array() && v.size() >= 2 && v.size() <= 3 ? bad() + range() : bad();
        *static_cast<Vec3*>(addr) = {x[0], x[1], x[2]};
        return {};
    }
    case FieldKind::Color:
        if (!parseColor(v, *static_cast<Color*>(addr))) return bad();
        return {};
    case FieldKind::Enum:
        // An integer need not match a name; getValue writes a number without a name back as a
        // number, so it survives a round trip.
        if (v.is_number_integer()) {
            if (!jsonToInt32(v, *static_cast<int*>(addr))) return bad();
            return {};
        }
        if (v.is_string()) {
            // The stored value is the name's position: with names A, B, C the string "B" stores 1.
            // The order of enumNames must therefore match the enum's values, counted from 0.
            for (std::size_t i = 0; i < f.enumNames.size(); ++i)
                if (f.enumNames[i] == v.get<std::string>()) {
                    *static_cast<int*>(addr) = static_cast<int>(i);
                    return {};
                }
            std::string names;
            for (auto& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
            return "unknown value " + v.dump() + " (one of: " + names + ")";
        }
        return bad();
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
        // A reference holds an object id and not a pointer; null resets it to the default id. The
        // id is looked up again on reading, in getValue.
        auto& r = *static_cast<RefField*>(addr);
        if (v.is_null()) {
            r.id = {};
            return {};
        }
        if (!v.is_string()) return bad();
        std::string path = v.get<std::string>();
        std::string cls;
        // Only component references split off a class, at the last colon: "Canvas/Play:Button"
        // becomes the path "Canvas/Play" and the class "Button". For an object reference a colon
        // stays part of the path.
        if (auto colon = path.rfind(':'); colon != std::string::npos && kind == FieldKind::ComponentRef) {
            cls = path.substr(colon + 1);
            path.resize(colon);
        }
        // An empty resolver counts as finding nothing, so a caller without one gets an error for
        // each non-null reference.
        GameObject* g = resolve ? resolve(path) : nullptr;
        if (!g) return "no object at path \"" + path + "\"";
        if (kind == FieldKind::ObjectRef) {
            r.id = g->id();
            return {};
        }
        // `want` starts as the class the field was declared with. A class named in the file may
        // narrow it but must derive from it, or the field would point at a component of the wrong
        // type. With neither, there is nothing to search for and the lookup fails.
        const ClassInfo* want = f.refClass ? f.refClass() : nullptr;
        if (!cls.empty()) {
            const ClassInfo* named = Registry::instance().find(cls);
            if (!named) return "unknown class \"" + cls + "\"";
            if (want && !named->derivesFrom(want)) return "class " + cls + " is not a " + want->name;
            want = named;
        }
        Component* c = want ? g->getComponent(*want) : nullptr;
        if (!c) return "object \"" + path + "\" has no " + (want ? want->name : std::string("component"));
        r.id = c->id();
        return {};
    }
    case FieldKind::Asset: {
        auto& a = *static_cast<AssetRefBase*>(addr);
        // Null and the empty string both clear the reference. Path and asset change together,
        // since getValue writes the path only while an asset is set.
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            a.path.clear();
            a.asset = nullptr;
            return {};
        }
        if (!v.is_string()) return bad();
        std::string err;
        // The asset is loaded before the field is touched, so a failed load leaves the previous
        // asset and path in place.
        const void* asset = Assets::load(f.assetType, v.get<std::string>(), err);
        if (!asset) return f.assetType + " \"" + v.get<std::string>() + "\": " + err;
        a.path = v.get<std::string>();
        a.asset = asset;
        return {};
    }
    // Whole lists are taken apart in setField, so this case is reached only when a list's elements
    // are lists themselves.
    case FieldKind::List: return "nested lists are not supported";
    }
    return "unsupported field";
}

// The counterpart of setValue: it writes forms that setValue can read, such as arrays for vectors
// and colours, names for enums and paths for references. `kind` is passed apart from `f` for the
// same reason as there, the elements of a list.
json getValue(void* addr, FieldKind kind, const FieldInfo& f) {
    switch (kind) {
    case FieldKind::Bool: return *static_cast<bool*>(addr);
    case FieldKind::Int: return *static_cast<int*>(addr);
    case FieldKind::Float: return *static_cast<float*>(addr);
    case FieldKind::String: return *static_cast<std::string*>(addr);
    case FieldKind::Vec2: {
        auto v = *static_cast<Vec2*>(addr);
        return json::array({v.x, v.y});
    }
    case FieldKind::Vec3: {
        auto v = *static_cast<Vec3*>(addr);
        return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Color: {
        auto c = *static_cast<Color*>(addr);
        return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Enum: {
        int i = *static_cast<int*>(addr);
        // An index outside enumNames is written as the plain integer and never used to look up a
        // name.
        if (i >= 0 && static_cast<std::size_t>(i) < f.enumNames.size()) return f.enumNames[static_cast<std::size_t>(i)];
        return i;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
        // An id that no longer resolves to an object is written as null, the same as a reference
        // that was never set.
        Object* o = Object::resolve(static_cast<RefField*>(addr)->id);
        if (!o) return nullptr;
        // setValue stores ids of game objects and components only, so whatever is not a GameObject
        // is cast to Component without a check. Its "Path:Class" form names the component's own
        // class, which may be derived from the declared one.
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
        auto* c = static_cast<Component*>(o);
        return c->gameObject()->path() + ":" + c->className();
    }
    case FieldKind::Asset: {
        auto& a = *static_cast<AssetRefBase*>(addr);
        return a.asset ? json(a.path) : json(nullptr);
    }
    case FieldKind::List: return nullptr;
    }
    return nullptr;
}

// Turns a property's value into the same JSON that getValue gives for a plain field. Types without
// a branch of their own go through json's own conversion.
json fromFieldValue(const FieldValue& v) {
    return std::visit(
        [](auto&& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Vec2>) return json::array({x.x, x.y});
            else if constexpr (std::is_same_v<T, Vec3>) return json::array({x.x, x.y, x.z});
            else if constexpr (std::is_same_v<T, Color>) return json::array({x.r, x.g, x.b, x.a});
            else return json(x);
        },
        v);
}

}  // namespace

// Plain fields are written in place through their address; properties are parsed into a temporary
// and handed to their setter. Either way setValue does the checking and its text is returned, so
// an empty string means the value was set.
std::string setField(Component& c, const FieldInfo& f, const json& value, const PathResolver& resolve) {
    if (f.isProperty()) {
        // Properties take plain values; parse through a temporary of the field's kind.
        FieldValue fv;
        std::string err;
        // setValue writes through an untyped address, so each case needs a local variable of
        // exactly the type that its kind is cast to.
        switch (f.kind) {
        case FieldKind::Bool: {
            bool b = false;
            err = setValue(&b, f.kind, f, value, resolve);
            fv = b;
            break;
        }
        case FieldKind::Int: {
            int i = 0;
            err = setValue(&i, f.kind, f, value, resolve);
            fv = i;
            break;
        }
        case FieldKind::Float: {
            float x = 0;
            err = setValue(&x, f.kind, f, value, resolve);
            fv = x;
            break;
        }
        case FieldKind::String: {
            std::string s;
            err = setValue(&s, f.kind, f, value, resolve);
            fv = s;
            break;
        }
        case FieldKind::Vec2: {
            Vec2 v;
            err = setValue(&v, f.kind, f, value, resolve);
            fv = v;
            break;
        }
        case FieldKind::Vec3: {
            Vec3 v;
            err = setValue(&v, f.kind, f, value, resolve);
            fv = v;
            break;
        }
        case FieldKind::Color: {
            Color col;
            err = setValue(&col, f.kind, f, value, resolve);
            fv = col;
            break;
        }
        // Enums, references, assets and lists end here: they work as plain fields but not as
        // properties.
        default: return "property of unsupported kind";
        }
        // The setter must not see the temporary's default after a failed parse, so errors return
        // first. A bad value for a read-only property is thus reported as a bad value.
        if (!err.empty()) return err;
        if (!f.setter) return "read-only";
        f.setter(c, fv);
        return {};
    }
    void* addr = f.address(c);
    if (f.kind != FieldKind::List) return setValue(addr, f.kind, f, value, resolve);
    if (!value.is_array()) return std::string("expected an array, got ") + printable(value.dump());
    // The list takes the length of the JSON array before any element is written, because element()
    // needs the slot to exist. An empty array empties the list.
    f.list.resize(addr, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Stops at the first bad element and names its index, counted from 0. The elements before
        // it are already set and the list keeps its new length.
        auto err = setValue(f.list.element(addr, i), f.elementKind, f, value[i], resolve);
        if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
    }
    return {};
}

json getField(Component& c, const FieldInfo& f) {
    // A property without a getter reads as null.
    if (f.isProperty()) return f.getter ? fromFieldValue(f.getter(c)) : json(nullptr);
    void* addr = f.address(c);
    if (f.kind != FieldKind::List) return getValue(addr, f.kind, f);
    json arr = json::array();
    for (std::size_t i = 0, n = f.list.size(addr); i < n; ++i)
        arr.push_back(getValue(f.list.element(addr, i), f.elementKind, f));
    return arr;
}

}  // namespace bn
