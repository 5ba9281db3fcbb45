// Device profiles: load the input, then read the values the platform stand-ins read.
#include "fuzz/FuzzSupport.h"
#include "platform/DeviceProfile.h"

// An input that loads is read back through typed queries, and their results are dropped because
// only a crash matters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    fuzz::quiet();
    const std::string rel = fuzz::writeContent("profile.json", fuzz::asText(data, size));
    // load answers an error text, so a refused profile ends here and the queries below run only on
    // one that loaded.
    if (!platform::DeviceProfile::load((fuzz::scratch() / "content" / rel).string()).empty()) return 0;
    const auto& p = platform::DeviceProfile::current();
    (void)p.get<double>("ads.fillRate", 1.0);
    (void)p.get<double>("ads.loadLatencySeconds", 0.0);
    (void)p.get<bool>("consent.required", false);
    (void)p.get<std::string>("consent.answer", "");
    (void)p.get<std::string>("store.update", "");
    (void)p.get<int>("notifications.allowed", 0);
    (void)p.get<std::string>("a..b.", "");
    return 0;
}
