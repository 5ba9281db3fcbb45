// SPDX-License-Identifier: MIT

// A plain-http server on a free loopback port that records the forms posted to /game/... and answers
// each path as told. Shared by the backend client and backend command tests.
#pragma once
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace backendtest {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Splits an application/x-www-form-urlencoded body into its fields, in order, decoded.
inline Fields decodeForm(const std::string& body) {
    auto decode = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') out += ' ';
            else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else out += s[i];
        }
        return out;
    };
    Fields fields;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, eq)), eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

inline std::vector<std::string> names(const Fields& f) {
    std::vector<std::string> n;
    for (auto& [k, v] : f) n.push_back(k);
    return n;
}

inline std::string value(const Fields& f, const std::string& name) {
    for (auto& [k, v] : f)
        if (k == name) return v;
    return "<absent>";
}

struct Received {
    std::string path, body, contentType;
    Fields fields;
};

struct Reply {
    int status = 200;
    std::string body = "\"srv-id-1\"";
    bool hang = false;  // hold the answer until the server is stopped (a client timeout)
};

class LocalFormServer {
public:
    LocalFormServer() {
        server_.Post(R"(/game/[a-z_]+)",
                     [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the thread waiting forever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalFormServer() { stop(); }
    LocalFormServer(const LocalFormServer&) = delete;
    LocalFormServer& operator=(const LocalFormServer&) = delete;

    // Stops listening: later connections to the port are refused.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void answer(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int mostAtOnce() const {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }

private:
    void handle(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
        received_.push_back({req.path, req.body, req.get_header_value("Content-Type"), decodeForm(req.body)});
        Reply reply = replies_.count(req.path) ? replies_[req.path] : Reply{};
        if (reply.hang) released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
        --atOnce_;
        res.status = reply.status;
        res.set_content(reply.body, "text/plain");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
    int atOnce_ = 0, mostAtOnce_ = 0;
};

}  // namespace backendtest
