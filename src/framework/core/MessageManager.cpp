// SPDX-License-Identifier: MIT

#include "framework/core/MessageManager.h"

#include "engine/core/Log.h"

namespace kesto {

// Delivers named messages to the observers registered under the same id. Lists of observers are
// immutable snapshots: adding or removing builds a new list and swaps it in, while a post walks
// the snapshot it started with. An observer may therefore register or remove observers during
// delivery without disturbing the loop, and the change counts from the next post.
MessageManager& MessageManager::main() {
    static MessageManager instance;
    return instance;
}

void MessageManager::AddObserver(std::string_view messageID, MessageObserver observer) {
    auto it = observers_.find(messageID);
    if (it == observers_.end()) it = observers_.emplace(std::string(messageID), std::make_shared<const List>()).first;
    auto next = std::make_shared<List>(*it->second);
    next->push_back(std::move(observer));
    it->second = std::move(next);
}

void MessageManager::RemoveObserver(std::string_view messageID, const MessageObserver& observer) {
    auto it = observers_.find(messageID);
    if (it == observers_.end()) return;
    const List& list = *it->second;
    // Searches from the back, so of two equal observers the later one goes and the earlier keeps
    // its place in the order.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] == observer) {
            // The copy is finished before the swap, because list refers to the vector that
            // it->second may be the last to own.
            auto next = std::make_shared<List>(list);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(next);
            return;
        }
    }
}

void MessageManager::PostNotification(const Message& message) {
    bn::Log::info("MessageManager:Posting Notification [{}]", message.ID);
    auto it = observers_.find(message.ID);
    if (it == observers_.end() || it->second->empty()) return;
    bn::Log::info("MessageManager:Notification posted!");
    std::shared_ptr<const List> list = it->second;  // keeps this post's observers alive
    for (const auto& observer : *list) observer(message);
}

void MessageManager::PostNotification(std::string_view messageID, MessageSender messageSender,
                                      std::optional<MessageData> messageData) {
    if (messageID.empty()) return;
    PostNotification(Message{std::string(messageID), std::move(messageData), std::move(messageSender)});
}

void MessageManager::Post(std::string_view messageID, MessageSender messageSender,
                          std::optional<MessageData> messageData) {
    main().PostNotification(messageID, std::move(messageSender), std::move(messageData));
}

std::size_t MessageManager::observerCount(std::string_view messageID) const {
    auto it = observers_.find(messageID);
    return it == observers_.end() ? 0 : it->second->size();
}

}  // namespace kesto
