// SPDX-License-Identifier: MIT

// Framework core costs: flushing and loading the preference file, posting a message.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"

namespace {

// The data folder on the disk, or on a memory file system (/dev/shm), where a sync costs nothing:
// the same flush there measures serialization, encryption, the write and the rename alone.
constexpr const char* kMemoryFs = "/dev/shm";

std::filesystem::path benchDir(bool inMemory) {
    const std::string name = "bn-bench-fw-" + std::to_string(::getpid());
    static auto disk = std::filesystem::temp_directory_path() / name;
    static auto memory = std::filesystem::is_directory(kMemoryFs) ? std::filesystem::path(kMemoryFs) / name : disk;
    const auto& d = inMemory ? memory : disk;
    std::filesystem::create_directories(d);
    return d;
}

void fill500() {
    for (int i = 0; i < 500; ++i) {
        const std::string k = "KESTO_key_" + std::to_string(i);
        switch (i % 5) {
        case 0: kesto::PrefsFile::SetInt(k, i * 7); break;
        case 1: kesto::PrefsFile::SetFloat(k, static_cast<float>(i) / 3.f); break;
        case 2: kesto::PrefsFile::SetString(k, "value:" + std::to_string(i) + ";text"); break;
        case 3: kesto::PrefsFile::SetLong(k, 1'000'000'000'000LL + i); break;
        default: kesto::PrefsFile::SetBool(k, i % 2 == 0); break;
        }
    }
}

void setUp(bool encrypted, bool inMemory = false) {
    bn::Paths::setDataDir(benchDir(inMemory));
    bn::PlayerPrefs::reset();
    kesto::PrefsFile::reset();
    kesto::PrefsFile::setDeviceIdSource([] { return std::string("bench-device"); });
    kesto::PrefsFile::EnableEncryption(encrypted);
    fill500();
}

// A whole crash-safe flush: serialize, write a temporary, sync it, rename it over the file, sync
// the folder. On the disk the two syncs are most of it; see the in-memory form for the rest.
void BM_PrefsFlush500(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    const bool inMemory = state.range(1) != 0;
    setUp(encrypted, inMemory);
    int n = 0;
    for (auto _ : state) {
        kesto::PrefsFile::SetInt("KESTO_key_0", ++n);  // a change, so every flush writes
        if (!kesto::PrefsFile::Flush()) state.SkipWithError("flush failed");
    }
    state.SetLabel(std::string(encrypted ? "encrypted" : "plain") +
                   (inMemory ? ", memory file system: no disk sync" : ", disk: syncs included"));
}
BENCHMARK(BM_PrefsFlush500)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_PrefsLoad500(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    setUp(encrypted);
    // Puts the 500 keys on disk, since the loop below drops the table and reads it back.
    kesto::PrefsFile::Flush();
    for (auto _ : state) {
        kesto::PrefsFile::reset();
        // The mode is set again after the reset and before the first read, so the file is read in
        // the mode it was written in.
        kesto::PrefsFile::EnableEncryption(encrypted);
        benchmark::DoNotOptimize(kesto::PrefsFile::GetInt("KESTO_key_0"));  // first use reads the file
    }
    // Checks the table left by the last iteration. fill500() writes 500 distinct keys, so any
    // other size means that the timed load was not a full one.
    if (kesto::PrefsFile::table().size() != 500) state.SkipWithError("file did not load whole");
    state.SetLabel(encrypted ? "encrypted" : "plain");
}
BENCHMARK(BM_PrefsLoad500)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct Counter {
    long n = 0;
    void On(const kesto::Message&) { ++n; }
};

void BM_PostTo10Observers(benchmark::State& state) {
    auto& mm = kesto::MessageManager::main();
    mm.clear();
    Counter counters[10];
    // Each observer is bound to the address of an element of the local array.
    for (auto& c : counters) mm.AddObserver("AdvertisementManager.PauseMusic", {&c, &Counter::On});
    const kesto::Message msg{"AdvertisementManager.PauseMusic", std::nullopt, {}};
    for (auto _ : state) mm.PostNotification(msg);
    // Makes the result of the deliveries count as used, so the compiler cannot drop the counting.
    benchmark::DoNotOptimize(counters[9].n);
    // The observers point into this function's stack, so they must be removed before the array
    // goes out of scope.
    mm.clear();
}
BENCHMARK(BM_PostTo10Observers);

}  // namespace

int main(int argc, char** argv) {
    bn::Log::setEnabled(false);  // the post logs two lines; measure the delivery, not the terminal
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(benchDir(true), ec);
    std::filesystem::remove_all(benchDir(false), ec);
    return 0;
}
