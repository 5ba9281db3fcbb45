// SPDX-License-Identifier: MIT

#include "engine/core/WorldHash.h"

#include <cstring>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Rigidbody2D.h"

namespace bn {
namespace {
// Folds the world into one 64-bit FNV-1a hash. WorldHash::compute walks the engine's objects in
// their stored order and feeds names, transforms, body velocities and chosen fields into an Fnv,
// one after another. The order counts, so the same objects in another order give another hash.
// Classes must be added before the first hash that is to be compared, since their fields join from
// then on.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::set<std::string, std::less<>>& hashedClasses() {
    static std::set<std::string, std::less<>> names;
    return names;
}

struct Fnv {
    std::uint64_t h = kFnvOffset;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * kFnvPrime;
    }
    void text(std::string_view s) {
        // The closing zero byte keeps neighbouring texts apart: "ab" then "c" hashes differently
        // from "a" then "bc".
        bytes(s.data(), s.size());
        bytes("", 1);
    }
    void number(float f) { bytes(&f, sizeof f); }
    void vec(Vec3 v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
};

// References, assets and lists are left out; only kinds that hold a plain value count.
bool isValueField(FieldKind k) {
    switch (k) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::String:
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Color:
    case FieldKind::Enum: return true;
    default: return false;
    }
}
}  // namespace

bool WorldHash::addClass(std::string className) { return hashedClasses().insert(std::move(className)).second; }

std::uint64_t WorldHash::compute() {
    if (!Engine::exists()) return 0;
    Fnv f;
    for (auto& g : Engine::get().objects()) {
        if (!g || g->destroyed() || !g->activeInHierarchy()) continue;
        f.text(g->name());
        f.vec(g->transform()->position());
        f.vec(g->transform()->eulerAngles());
        for (auto& c : g->components()) {
            if (c->destroyed()) continue;
            // Velocity counts for each body in an active object, whether or not its class was
            // added.
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) {
                const Vec2 v = rb->velocity();
                f.number(v.x);
                f.number(v.y);
            }
            // Fields are hashed as the JSON text from getField, so properties are included through
            // their getters.
            if (!hashedClasses().contains(c->className())) continue;
            for (const FieldInfo* field : c->classInfo()->allFields())
                if (isValueField(field->kind)) f.text(getField(*c, *field).dump());
        }
    }
    return f.h;
}

}  // namespace bn
