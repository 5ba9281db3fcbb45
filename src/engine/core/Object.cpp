// SPDX-License-Identifier: MIT

#include "engine/core/Object.h"

namespace bn {

// Gives each object a slot and generation when constructed and frees the slot when destroyed;
// reuse raises the generation, so older handles stop matching.
constinit ObjectTable ObjectTable::table_;

ObjectId ObjectTable::add(Object* o) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    // Skips 0 on wraparound, because generation 0 marks a handle that names nothing. A new slot
    // starts at 1.
    if (++s.generation == 0) s.generation = 1;
    s.object = o;
    ++live_;
    return {index, s.generation};
}

void ObjectTable::remove(ObjectId id) {
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    slots_[id.index].object = nullptr;
    free_.push_back(id.index);
    --live_;
}

Object::Object() : id_(ObjectTable::instance().add(this)) {}
Object::Object(const Object&) : id_(ObjectTable::instance().add(this)) {}
Object::~Object() { ObjectTable::instance().remove(id_); }

}  // namespace bn
