// SPDX-License-Identifier: MIT

// The device profile: how the simulated world behaves for the platform stand-ins (ad fill and
// latency, consent, store update, notification permission). JSON in content/profiles/, chosen
// with --profile.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class DeviceProfile {
public:
    static const DeviceProfile& current();
    // Loads a profile file; on error the current profile stays and the error text is returned.
    static std::string load(const std::string& file);
    static void set(const nlohmann::json& values);  // tests

    // Reads a value by a dotted path ("ads.fillRate"), falling back to `def`.
    template <typename T>
    T get(const std::string& path, T def) const {
        const nlohmann::json* node = &values_;
        std::size_t start = 0;
        while (start <= path.size()) {
            auto dot = path.find('.', start);
            std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!node->is_object() || !node->contains(key)) return def;
            node = &(*node)[key];
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        try {
            return node->get<T>();
        } catch (const nlohmann::json::exception&) {
            return def;
        }
    }
    const nlohmann::json& values() const { return values_; }
    const std::string& source() const { return source_; }

private:
    nlohmann::json values_ = nlohmann::json::object();
    std::string source_ = "(built-in defaults)";
};

}  // namespace platform
