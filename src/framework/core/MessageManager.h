// SPDX-License-Identifier: MIT

// The process-wide publish-and-subscribe channel of named messages. Main thread only; no locking.
#pragma once
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "framework/core/Callback.h"

namespace kesto {

using MessageData = std::unordered_map<std::string, std::any>;
// Who posted a message, held weakly: an engine object (scene object or component) through its
// generation-checked handle, or any shared-owned value through a weak pointer. A receiver that
// outlives the poster sees no sender rather than a dangling one.
class MessageSender {
public:
    MessageSender() = default;
    MessageSender(const bn::Object* object)
        : object_(object ? object->id() : bn::ObjectId{}) {}  // NOLINT: implicit by design
    template <typename T>
    MessageSender(const std::shared_ptr<T>& owner) : owned_(owner) {}             // NOLINT
    MessageSender(std::weak_ptr<const void> owner) : owned_(std::move(owner)) {}  // NOLINT

    // The engine object that posted, or null (none given, destroyed, or not an engine object).
    bn::Object* object() const { return bn::Object::resolve(object_); }
    // The posting engine object as a T, or null when it is gone or of another class.
    template <typename T>
    T* as() const {
        return dynamic_cast<T*>(object());
    }
    // The shared-owned poster, or null.
    std::shared_ptr<const void> lock() const { return owned_.lock(); }
    // True when no poster is reachable any more (or none was given).
    bool expired() const { return object() == nullptr && owned_.expired(); }

private:
    bn::ObjectId object_;
    std::weak_ptr<const void> owned_;
};

struct Message {
    std::string ID;
    std::optional<MessageData> data;  // absent when the poster sent none
    MessageSender sender;
};

// Build observers with an identity so that the same one can be removed later by a fresh copy:
// MessageObserver(this, &PauseMusic::OnPause) or MessageObserver(this, "OnPause", lambda).
using MessageObserver = Callback<void(const Message&)>;

class MessageManager {
public:
    // The process-wide instance, created on first use.
    static MessageManager& main();

    // Appends the observer to the list of messageID (creating the list).
    void AddObserver(std::string_view messageID, MessageObserver observer);
    // Removes the last entry equal to observer from the list of messageID, if the id is known.
    void RemoveObserver(std::string_view messageID, const MessageObserver& observer);

    // Calls every observer of message.ID in the order they were added. The observers called are those
    // registered when the post starts. An exception of an observer stops the delivery and reaches the
    // caller.
    void PostNotification(const Message& message);
    // Does nothing for an empty id; otherwise builds the message and posts it.
    void PostNotification(std::string_view messageID, MessageSender messageSender = {},
                          std::optional<MessageData> messageData = std::nullopt);
    // Shortcut for main().PostNotification(...).
    static void Post(std::string_view messageID, MessageSender messageSender = {},
                     std::optional<MessageData> messageData = std::nullopt);

    std::size_t observerCount(std::string_view messageID) const;
    void clear() { observers_.clear(); }

private:
    using List = std::vector<MessageObserver>;
    // Each list is replaced, never changed in place, so a post in progress keeps its own list.
    std::map<std::string, std::shared_ptr<const List>, std::less<>> observers_;
};

}  // namespace kesto
