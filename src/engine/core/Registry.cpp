// SPDX-License-Identifier: MIT

#include "engine/core/Registry.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Component.h"

namespace bn {

// Finds class descriptions by name, walks their base chains for fields and methods, and uses them
// to convert arguments and copy components. Registrars add the descriptions during start-up. A
// base is stored as a name and looked up again at each step of a walk, so classes can register in
// any order, but walks are complete only once all of them have. The registry owns the
// descriptions, while aliases merely point at them.
const char* argKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Vec2: return "2D point";
    case ArgKind::Vec3: return "3D point";
    case ArgKind::Object: return "object";
    }
    return "?";
}

// Writes out only on success; after false it still holds what the caller put there.
bool convertArg(const Arg& a, ArgKind k, Arg& out) {
    switch (k) {
    // An operation without a parameter accepts whatever is passed and drops it.
    case ArgKind::None: out = std::monostate{}; return true;
    case ArgKind::Int:
        if (auto* i = std::get_if<int>(&a)) {
            out = *i;
            return true;
        }
        if (auto* f = std::get_if<float>(&a)) {
            // The cast cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
            out = static_cast<int>(*f);
            return true;
        }
        return false;
    case ArgKind::Float:
        if (auto* f = std::get_if<float>(&a)) {
            out = *f;
            return true;
        }
        if (auto* i = std::get_if<int>(&a)) {
            out = static_cast<float>(*i);
            return true;
        }
        return false;
    case ArgKind::String:
        if (auto* s = std::get_if<std::string>(&a)) {
            out = *s;
            return true;
        }
        return false;
    case ArgKind::Vec2:
        if (auto* v = std::get_if<Vec2>(&a)) {
            out = *v;
            return true;
        }
        if (auto* v3 = std::get_if<Vec3>(&a)) {
            out = Vec2(*v3);
            return true;
        }
        return false;
    case ArgKind::Vec3:
        if (auto* v3 = std::get_if<Vec3>(&a)) {
            out = *v3;
            return true;
        }
        if (auto* v = std::get_if<Vec2>(&a)) {
            out = Vec3(*v);
            return true;
        }
        return false;
    case ArgKind::Object:
        if (auto* g = std::get_if<GameObject*>(&a)) {
            out = *g;
            return true;
        }
        if (std::holds_alternative<std::monostate>(a)) {
            // The cast selects the GameObject* alternative, which the method wrapper fetches with
            // std::get; a missing argument thus arrives as a null object.
            out = static_cast<GameObject*>(nullptr);
            return true;
        }
        return false;
    }
    return false;
}

// A base name that is not registered also gives null, so a walk ends there just as it does at the
// root class.
const ClassInfo* ClassInfo::base() const { return baseName.empty() ? nullptr : Registry::instance().find(baseName); }

const FieldInfo* ClassInfo::findField(std::string_view n) const {
    // Starts at the class itself, so its own field hides a base field of the same name.
    // findMethod() resolves overrides the same way.
    for (const ClassInfo* c = this; c; c = c->base())
        for (const auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base()) {
        auto it = c->methods.find(n);
        if (it != c->methods.end()) return &it->second;
    }
    return nullptr;
}

bool ClassInfo::derivesFrom(const ClassInfo* other) const {
    // A class counts as deriving from itself. Comparing addresses is enough, since each class has
    // one description.
    for (const ClassInfo* c = this; c; c = c->base())
        if (c == other) return true;
    return false;
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base()) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to base, so it is read backwards to put base fields
    // first. A field hidden by name is listed too.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

std::unique_ptr<Component> ClassInfo::copyOf(const Component& src) const {
    // An abstract class has no create and cannot be copied. If src is of a further derived class,
    // the result is still of this class and lacks the extra fields.
    assert(create && isInstance(src));
    std::unique_ptr<Component> dst = create();
    // Properties have no copy function and are passed over.
    for (const ClassInfo* c = this; c; c = c->base())
        for (const auto& f : c->fields)
            if (f.copy) f.copy(*dst, src);
    return dst;
}

Registry& Registry::instance() {
    // Built on first call, so registrars running during static initialisation can use it whatever
    // order the source files start in.
    static Registry r;
    return r;
}

ClassInfo& Registry::add(std::string name) {
    // Aliases count as taken names too, because find() tries classes first and a new class would
    // hide the alias.
    if (classes_.count(name) || aliases_.count(name)) {
        std::fprintf(stderr, "class registry: \"%s\" registered twice\n", name.c_str());
        std::abort();
    }
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    // The reference stays valid after the move below: only the pointer moves, and the description
    // keeps its heap address as the map grows.
    ClassInfo& ref = *info;
    classes_.emplace(std::move(name), std::move(info));
    return ref;
}

// A repeated alias replaces the earlier one.
void Registry::alias(std::string oldName, const ClassInfo* info) { aliases_[std::move(oldName)] = info; }

const ClassInfo* Registry::find(std::string_view name) const {
    if (auto it = classes_.find(name); it != classes_.end()) return it->second.get();
    if (auto it = aliases_.find(name); it != aliases_.end()) return it->second;
    return nullptr;
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    // The order is that of a hash map, so callers needing a stable order must sort.
    for (auto& [n, c] : classes_) out.push_back(c.get());
    return out;
}

}  // namespace bn
