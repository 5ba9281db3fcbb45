// SPDX-License-Identifier: MIT

// A callable with an identity, so that a subscriber can be found again by building a fresh one.
// Two callbacks are equal when they call the same operation on the same object: the same member
// function on the same object, the same free function, or the same (object, operation name) pair.
// A callback made from a lambda without a name is equal only to its own copies.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace kesto {

// One sequence for every callback type, so that two unnamed callables never share an identity.
inline std::uint64_t nextCallbackId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

template <typename Sig>
class Callback;

template <typename... A>
class Callback<void(A...)> {
public:
    Callback() = default;

    // obj->method(args...)
    template <typename C>
    Callback(C* obj, void (C::*method)(A...)) : fn_([obj, method](A... a) { (obj->*method)(std::forward<A>(a)...); }) {
        setMember(obj, method);
    }
    template <typename C>
    Callback(const C* obj, void (C::*method)(A...) const)
        : fn_([obj, method](A... a) { (obj->*method)(std::forward<A>(a)...); }) {
        setMember(obj, method);
    }
    // A plain function.
    Callback(void (*f)(A...)) : fn_(f) {
        kind_ = Kind::Function;
        opType_ = std::type_index(typeid(f));
        static_assert(sizeof(f) <= sizeof(op_));
        std::memcpy(op_.data(), &f, sizeof(f));
    }
    // A named operation of an object, e.g. Callback(this, "OnPauseMusic", [this](const Message& m) {...}).
    template <typename F>
    Callback(const void* obj, std::string_view name, F&& f) : fn_(std::forward<F>(f)), object_(obj), name_(name) {
        kind_ = Kind::Named;
    }
    // Any other callable: its identity is this callback and its copies.
    template <typename F,
              typename = std::enable_if_t<std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, Callback> &&
                                          !std::is_pointer_v<std::decay_t<F>>>>
    Callback(F&& f) : fn_(std::forward<F>(f)) {
        kind_ = Kind::Unique;
        std::uint64_t id = nextCallbackId();
        std::memcpy(op_.data(), &id, sizeof id);
    }

    void operator()(A... a) const { fn_(std::forward<A>(a)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Callback& o) const {
        if (kind_ != o.kind_ || object_ != o.object_) return false;
        switch (kind_) {
        case Kind::Empty: return true;
        case Kind::Named: return name_ == o.name_;
        case Kind::Unique: return op_ == o.op_;
        case Kind::Member:
        case Kind::Function: return opType_ == o.opType_ && op_ == o.op_;
        }
        return false;
    }

private:
    enum class Kind { Empty, Member, Function, Named, Unique };

    template <typename C, typename M>
    void setMember(const C* obj, M method) {
        kind_ = Kind::Member;
        object_ = obj;
        opType_ = std::type_index(typeid(M));
        static_assert(sizeof(M) <= sizeof(op_), "member function pointer larger than expected");
        std::memcpy(op_.data(), &method, sizeof(M));
    }

    std::function<void(A...)> fn_;
    Kind kind_ = Kind::Empty;
    const void* object_ = nullptr;
    std::type_index opType_ = std::type_index(typeid(void));
    std::array<unsigned char, 2 * sizeof(void*)> op_{};
    std::string name_;
};

}  // namespace kesto
