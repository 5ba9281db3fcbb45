// SPDX-License-Identifier: MIT

// A single-assignment result whose callbacks are always delivered on the main thread.
// States: Pending -> Processing (Process) -> Success | Error, or Pending -> Success | Error
// (Assign / Fail). Success and Error are final.
//
// Futures are shared objects (Future<T>::create()), because a worker and the dispatcher queue may
// hold one after its creator has let it go. The callback lists are main-thread only.
#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Callback.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/WorkerPool.h"

namespace kesto {

enum class FutureState { Pending = 0, Processing = 1, Success = 2, Error = 3 };

template <typename T>
class IFuture;
template <typename T>
using FutureCallback = Callback<void(IFuture<T>&)>;

template <typename T>
class IFuture {
public:
    virtual ~IFuture() = default;
    virtual FutureState state() const = 0;
    // Throw std::logic_error outside Success / Error respectively.
    virtual const T& value() const = 0;
    virtual std::exception_ptr error() const = 0;
    virtual IFuture& OnSuccess(FutureCallback<T> callback) = 0;
    virtual IFuture& OnError(FutureCallback<T> callback) = 0;
    virtual IFuture& OnComplete(FutureCallback<T> callback) = 0;
};

// The message of an error object (for logs): what() of a std::exception, else a fixed text.
inline std::string errorMessage(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

template <typename T>
class Future final : public IFuture<T>, public std::enable_shared_from_this<Future<T>> {
public:
    static std::shared_ptr<Future> create() { return std::shared_ptr<Future>(new Future()); }

    FutureState state() const override { return state_.load(); }

    const T& value() const override {
        if (state_.load() != FutureState::Success)
            throw std::logic_error("value is not available unless state is Success.");
        return *value_;
    }
    std::exception_ptr error() const override {
        if (state_.load() != FutureState::Error)
            throw std::logic_error("error is not available unless state is Error.");
        return error_;
    }

    Future& OnSuccess(FutureCallback<T> callback) override {
        FutureState s = state_.load();
        if (s == FutureState::Success) deliverNow(std::move(callback));
        else if (s != FutureState::Error) addUnique(successCallbacks_, std::move(callback));
        return *this;
    }
    Future& OnError(FutureCallback<T> callback) override {
        FutureState s = state_.load();
        if (s == FutureState::Error) deliverNow(std::move(callback));
        else if (s != FutureState::Success) addUnique(errorCallbacks_, std::move(callback));
        return *this;
    }
    Future& OnComplete(FutureCallback<T> callback) override {
        FutureState s = state_.load();
        if (s == FutureState::Success || s == FutureState::Error) {
            deliverNow(std::move(callback));
        } else {
            addUnique(successCallbacks_, callback);
            addUnique(errorCallbacks_, std::move(callback));
        }
        return *this;
    }

    // Runs func on the worker pool; its result completes the future, an exception fails it.
    Future& Process(std::function<T()> func) {
        FutureState expected = FutureState::Pending;
        if (!state_.compare_exchange_strong(expected, FutureState::Processing))
            throw std::logic_error("Cannot process a future that isn't in the Pending state.");
        WorkerPool::queue([self = this->shared_from_this(), func = std::move(func)] {
            std::optional<T> result;
            std::exception_ptr failure;
            try {
                result.emplace(func());
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) self->completeError(std::move(failure));
            else self->completeSuccess(std::move(*result));
        });
        return *this;
    }

    Future& Assign(T value) {
        claimPending("Cannot assign a value to a future that isn't in the Pending state.");
        completeSuccess(std::move(value));
        return *this;
    }
    Future& Fail(std::exception_ptr error) {
        claimPending("Cannot fail future that isn't in the Pending state.");
        completeError(std::move(error));
        return *this;
    }
    template <typename E>
    Future& Fail(E error) {
        return Fail(std::make_exception_ptr(std::move(error)));
    }

private:
    Future() = default;

    // Moves Pending to Processing for the instant of completion, so that two threads racing to
    // complete cannot both pass the check.
    void claimPending(const char* message) {
        FutureState expected = FutureState::Pending;
        if (!state_.compare_exchange_strong(expected, FutureState::Processing)) throw std::logic_error(message);
    }

    void completeSuccess(T value) {
        value_.emplace(std::move(value));
        error_ = nullptr;
        state_.store(FutureState::Success);
        Dispatcher::InvokeAsync(
            [self = this->shared_from_this()] { self->flush(self->successCallbacks_, self->errorCallbacks_); });
    }
    void completeError(std::exception_ptr error) {
        value_.reset();
        error_ = std::move(error);
        state_.store(FutureState::Error);
        Dispatcher::InvokeAsync(
            [self = this->shared_from_this()] { self->flush(self->errorCallbacks_, self->successCallbacks_); });
    }

    // Calls the first list in order, then empties both. A throwing callback ends the flush early
    // and leaves the lists as they are.
    void flush(std::vector<FutureCallback<T>>& run, std::vector<FutureCallback<T>>& other) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            FutureCallback<T> cb = run[i];  // a callback may register more on this future
            cb(*this);
        }
        run.clear();
        other.clear();
    }

    void deliverNow(FutureCallback<T> callback) {
        if (Dispatcher::isMainThread()) {
            callback(*this);
        } else {
            Dispatcher::InvokeAsync([self = this->shared_from_this(), cb = std::move(callback)] { cb(*self); });
        }
    }

    static void addUnique(std::vector<FutureCallback<T>>& list, FutureCallback<T> cb) {
        for (const auto& c : list)
            if (c == cb) return;
        list.push_back(std::move(cb));
    }

    std::atomic<FutureState> state_{FutureState::Pending};
    std::optional<T> value_;
    std::exception_ptr error_;
    std::vector<FutureCallback<T>> successCallbacks_;
    std::vector<FutureCallback<T>> errorCallbacks_;
};

}  // namespace kesto
