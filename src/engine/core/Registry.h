// SPDX-License-Identifier: MIT

// The class registry: every component class describes itself once (name, base, fields, named
// operations). Scene loading, named messages, invokes, animation events and the automation
// driver all work from these descriptions.
//
//   class Foo : public Behaviour {
//       BN_COMPONENT(Foo, Behaviour)
//   public:
//       float speed = 1;
//       void Hit(Vec2 p);
//   };
//   // in Foo.cpp:
//   BN_REGISTER(Foo) { c.field("speed", &Foo::speed); c.method("Hit", &Foo::Hit); }
//
// Components are not copy-constructible: instantiating a template builds a default component and
// copies the registered fields (ClassInfo::copyOf), so a field is listed in one place only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bn {

class Component;
class GameObject;

// The single argument a named operation can take.
using Arg = std::variant<std::monostate, int, float, std::string, Vec2, Vec3, GameObject*>;
enum class ArgKind { None, Int, Float, String, Vec2, Vec3, Object };
const char* argKindName(ArgKind k);

// Converts `a` to what an operation of kind `k` takes. False when no sensible conversion exists.
bool convertArg(const Arg& a, ArgKind k, Arg& out);

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Enum, ObjectRef, ComponentRef, Asset, List };

// A value as fields and properties exchange it.
using FieldValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Color>;

// Reference fields all share one layout so that the loader can fill them without knowing T.
struct RefField {
    ObjectId id;
};
template <typename T>
struct ObjectRefField;

// A reference to a loaded asset (sprite, clip, prefab, ...): its content path and the loaded object.
// T names its asset type in `static constexpr const char* kAssetType`.
struct AssetRefBase {
    std::string path;
    const void* asset = nullptr;
};
template <typename T>
struct AssetRef : AssetRefBase {
    const T* get() const { return static_cast<const T*>(asset); }
    const T* operator->() const { return get(); }
    explicit operator bool() const { return asset != nullptr; }
};

struct ClassInfo;

struct ListOps {
    std::size_t (*size)(void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void* (*element)(void* list, std::size_t i) = nullptr;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // Plain member: address of the field inside a component, and the copy of its value from one
    // component of the class to another (what instantiating a template does with every field).
    std::function<void*(Component&)> address;
    std::function<void(Component&, const Component&)> copy;
    // Property (no address): accessors over a FieldValue.
    std::function<FieldValue(Component&)> getter;
    std::function<void(Component&, const FieldValue&)> setter;
    // Enum names, indexed by value.
    std::vector<std::string> enumNames;
    // ComponentRef: the referenced class, looked up when used (classes register in any order).
    const ClassInfo* (*refClass)() = nullptr;
    // Asset: the asset type's name ("Sprite", "AudioClip", "Prefab", ...).
    std::string assetType;
    // Float, Vec2, Vec3 (and lists of them): > 0 bounds each number to +-maxMagnitude (fields that
    // reach the physics world); 0 allows the whole float range.
    double maxMagnitude = 0;
    // List: the element kind and its operations.
    FieldKind elementKind = FieldKind::Int;
    ListOps list;
    bool isProperty() const { return !address; }
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The lifecycle and contact callbacks a class really overrides: the engine calls only those.
enum CallbackBit : std::uint32_t {
    kOnCollisionEnter = 1u << 0,
    kOnCollisionStay = 1u << 1,
    kOnCollisionExit = 1u << 2,
    kOnTriggerEnter = 1u << 3,
    kOnTriggerStay = 1u << 4,
    kOnTriggerExit = 1u << 5,
    kUpdate = 1u << 6,
    kFixedUpdate = 1u << 7,
    kLateUpdate = 1u << 8,
    kContactCallbacks =
        kOnCollisionEnter | kOnCollisionStay | kOnCollisionExit | kOnTriggerEnter | kOnTriggerStay | kOnTriggerExit,
    kAllCallbacks = (1u << 9) - 1,
};
// Defined beside Component (it needs the complete class); components befriend it.
template <typename C>
struct CallbackMask;

struct ClassInfo {
    std::string name;
    std::uint32_t callbacks = kAllCallbacks;             // CallbackBit set of what the class overrides
    std::string baseName;                                // empty for Component itself
    std::function<std::unique_ptr<Component>()> create;  // nullptr for abstract classes
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MethodInfo, StringHash, std::equal_to<>> methods;

    const ClassInfo* base() const;
    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
    bool derivesFrom(const ClassInfo* other) const;
    // Every field including the bases', base first.
    std::vector<const FieldInfo*> allFields() const;
    // A new component of this class holding `src`'s registered member fields (bases included).
    // Properties are computed state and unregistered members keep their defaults: a class's
    // registration is the one description of what a copy carries.
    std::unique_ptr<Component> copyOf(const Component& src) const;
};

class Registry {
public:
    static Registry& instance();
    ClassInfo& add(std::string name);  // refuses a name twice (aborts: a programming error)
    void alias(std::string oldName, const ClassInfo* info);
    const ClassInfo* find(std::string_view name) const;
    std::vector<const ClassInfo*> all() const;

private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>, StringHash, std::equal_to<>> classes_;
    std::unordered_map<std::string, const ClassInfo*, StringHash, std::equal_to<>> aliases_;
};

// ---- field kind deduction ----
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsAssetRef : std::false_type {};
template <typename T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Asset = T;
};

template <typename T>
void describeKind(FieldInfo& f, FieldKind& kind) {
    if constexpr (std::is_same_v<T, bool>) kind = FieldKind::Bool;
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "enum fields must be int-sized");
        kind = FieldKind::Enum;
    } else if constexpr (std::is_same_v<T, int>) kind = FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>) kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>) kind = FieldKind::String;
    else if constexpr (std::is_same_v<T, Vec2>) kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>) kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, Color>) kind = FieldKind::Color;
    else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) kind = FieldKind::ObjectRef;
        else {
            kind = FieldKind::ComponentRef;
            f.refClass = &Target::staticClassInfo;
        }
    } else if constexpr (IsAssetRef<T>::value) {
        kind = FieldKind::Asset;
        f.assetType = IsAssetRef<T>::Asset::kAssetType;
    } else static_assert(sizeof(T) == 0, "unsupported field type");
}

template <typename C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <typename T>
    ClassBuilder& field(std::string name, T C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<C&>(dst).*member = static_cast<const C&>(src).*member;
        };
        if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            f.kind = FieldKind::List;
            describeKind<E>(f, f.elementKind);
            f.list.size = [](void* l) { return static_cast<T*>(l)->size(); };
            f.list.resize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
            f.list.element = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
        } else {
            describeKind<T>(f, f.kind);
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Bounds the numbers of the field described last to +-maxMagnitude.
    ClassBuilder& bounded(double maxMagnitude) {
        info_.fields.back().maxMagnitude = maxMagnitude;
        return *this;
    }

    template <typename E>
    ClassBuilder& enumField(std::string name, E C::*member, std::vector<std::string> names) {
        field(std::move(name), member);
        info_.fields.back().enumNames = std::move(names);
        return *this;
    }

    // A computed field (a property with a getter and a setter).
    template <typename T>
    ClassBuilder& property(std::string name, T (C::*get)() const, void (C::*set)(T)) {
        FieldInfo f;
        f.name = std::move(name);
        describeKind<T>(f, f.kind);
        f.getter = [get](Component& c) -> FieldValue { return (static_cast<C&>(c).*get)(); };
        f.setter = [set](Component& c, const FieldValue& v) {
            if (auto* p = std::get_if<T>(&v)) (static_cast<C&>(c).*set)(*p);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    ClassBuilder& method(std::string name, void (C::*fn)()) {
        return add(std::move(name), ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); });
    }
    ClassBuilder& method(std::string name, void (C::*fn)(int)) {
        return add(std::move(name), ArgKind::Int,
                   [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(std::get<int>(a)); });
    }
    ClassBuilder& method(std::string name, void (C::*fn)(float)) {
        return add(std::move(name), ArgKind::Float,
                   [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(std::get<float>(a)); });
    }
    ClassBuilder& method(std::string name, void (C::*fn)(const std::string&)) {
        return add(std::move(name), ArgKind::String,
                   [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(std::get<std::string>(a)); });
    }
    ClassBuilder& method(std::string name, void (C::*fn)(Vec2)) {
        return add(std::move(name), ArgKind::Vec2,
                   [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(std::get<Vec2>(a)); });
    }
    ClassBuilder& method(std::string name, void (C::*fn)(Vec3)) {
        return add(std::move(name), ArgKind::Vec3,
                   [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(std::get<Vec3>(a)); });
    }
    ClassBuilder& method(std::string name, void (C::*fn)(GameObject*)) {
        return add(std::move(name), ArgKind::Object,
                   [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(std::get<GameObject*>(a)); });
    }

    ClassInfo& info() { return info_; }

private:
    ClassBuilder& add(std::string name, ArgKind k, std::function<void(Component&, const Arg&)> fn) {
        MethodInfo m{name, k, std::move(fn)};
        info_.methods[std::move(name)] = std::move(m);
        return *this;
    }
    ClassInfo& info_;
};

// Registers C once, at start-up, from its description function.
template <typename C>
struct Registrar {
    explicit Registrar(void (*describe)(ClassBuilder<C>&)) {
        ClassInfo& info = Registry::instance().add(C::staticClassName());
        info.baseName = C::BaseClass::staticClassName();
        if constexpr (!std::is_abstract_v<C>) {
            info.create = [] { return std::unique_ptr<Component>(new C()); };
        }
        info.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        info.callbacks = CallbackMask<C>::value();
        C::classInfoSlot() = &info;
        ClassBuilder<C> b(info);
        describe(b);
    }
};

}  // namespace bn

// Inside a component class: names the class and its base for the registry.
#define BN_COMPONENT(Class, Base)                                                   \
public:                                                                             \
    using BaseClass = Base;                                                         \
    static constexpr const char* staticClassName() { return #Class; }               \
    static const ::bn::ClassInfo*& classInfoSlot() {                                \
        static const ::bn::ClassInfo* info = nullptr;                               \
        return info;                                                                \
    }                                                                               \
    static const ::bn::ClassInfo* staticClassInfo() { return classInfoSlot(); }     \
    const ::bn::ClassInfo* classInfo() const override { return staticClassInfo(); } \
    template <typename>                                                             \
    friend struct ::bn::CallbackMask;                                               \
                                                                                    \
private:

#define BN_REG_CONCAT2(a, b) a##b
#define BN_REG_CONCAT(a, b) BN_REG_CONCAT2(a, b)
// In the class's .cpp: the one description of the class.
#define BN_REGISTER(Class)                                                                                      \
    static void BN_REG_CONCAT(bnDescribe_, Class)(::bn::ClassBuilder<Class> & c);                               \
    static const ::bn::Registrar<Class> BN_REG_CONCAT(bnRegistrar_, Class){&BN_REG_CONCAT(bnDescribe_, Class)}; \
    static void BN_REG_CONCAT(bnDescribe_, Class)([[maybe_unused]] ::bn::ClassBuilder<Class> & c)
