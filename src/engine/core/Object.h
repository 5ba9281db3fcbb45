// SPDX-License-Identifier: MIT

// Base of every engine object (game objects and components) and the handle table that lets
// queues, references and the automation driver hold objects without dangling pointers.
#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

namespace bn {

// A handle: slot index plus the slot's generation when it was taken. A stale handle (its object
// destroyed, the slot reused) no longer resolves.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    constexpr bool valid() const { return generation != 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&);  // a copy gets a fresh handle
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Stable over the object's life; unique among live objects.
    std::uint64_t instanceId() const { return (std::uint64_t(id_.generation) << 32) | id_.index; }

    static Object* resolve(ObjectId id);

private:
    ObjectId id_;
};

// Generation-checked slots for every live object.
class ObjectTable {
public:
    static ObjectTable& instance() { return table_; }
    ObjectId add(Object* o);
    void remove(ObjectId id);
    Object* get(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    std::size_t liveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    // Constant-initialised, so it outlives every object with static storage.
    static ObjectTable table_;
};

inline Object* Object::resolve(ObjectId id) { return ObjectTable::instance().get(id); }

// A weak reference to an engine object: null once the object is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}  // NOLINT: implicit by design
    T* get() const { return static_cast<T*>(Object::resolve(id_)); }
    // Member access needs a live object: test with get() or bool first (a debug build stops here).
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed (or never set)");
        return p;
    }
    T& operator*() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed (or never set)");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    ObjectId id_;
};

}  // namespace bn
