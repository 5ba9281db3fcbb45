// SPDX-License-Identifier: MIT

#include "engine/core/Routine.h"

#include <array>
#include <new>

namespace bn::routine_frames {
namespace {
// Recycles coroutine frames through one intrusive free list for each 64-byte size step; release
// must get the size that allocate got, since that alone picks the list.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses> gFree{};

std::size_t sizeClass(std::size_t size) { return (size + kGranule - 1) / kGranule; }
}  // namespace

void* allocate(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    if (FreeNode* n = gFree[c - 1]) {
        gFree[c - 1] = n->next;
        return n;
    }
    // Allocates the full class size, not the request: a 70-byte frame gets 128 bytes, so its block
    // can later serve a 120-byte one.
    return ::operator new(c* kGranule);
}

void release(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = gFree[c - 1];
    gFree[c - 1] = n;
}

}  // namespace bn::routine_frames
