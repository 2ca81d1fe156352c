// Persistent store speed on this machine's disk: committed writes one by one (each a durable
// WAL commit with full sync), a group of writes in one batch, and reads. The database lives in
// a fresh folder under $HB_BENCH_DIR (default: the system's temporary directory).
//
// Each committed write is also timed on its own, and the median, 90th and 99th percentile of
// those times are reported as counters (microseconds), since one slow sync skews the mean.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/persistent_store.h"

namespace {

class BenchFolder {
  public:
    BenchFolder() {
        const char* base = std::getenv("HB_BENCH_DIR");
        std::string pattern = ((base && *base) ? std::filesystem::path(base)
                                               : std::filesystem::temp_directory_path()) /
                              "hb-bench-store-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string database() const { return path_ + "/store.sqlite3"; }

  private:
    std::string path_;
};

std::vector<std::string> keys(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back("key_current_game_step_in_scene_" + std::to_string(i));
    return out;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p90_us"] = at(0.9);
    state.counters["p99_us"] = at(0.99);
}

template <typename Write>
void committedWrites(benchmark::State& state, Write write) {
    BenchFolder folder;
    engine::PersistentStore store;
    store.open(folder.database());
    const auto names = keys(64);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write(store, names[i % names.size()], i);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        ++i;
    }
    reportPercentiles(state, micros);
}

void BM_StoreSetIntCommitted(benchmark::State& state) {
    committedWrites(state, [](engine::PersistentStore& store, const std::string& key, int i) {
        store.setInt(key, i);
    });
}
BENCHMARK(BM_StoreSetIntCommitted)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_StoreSetStringCommitted(benchmark::State& state) {
    committedWrites(state, [](engine::PersistentStore& store, const std::string& key, int i) {
        store.setString(key, "term_" + std::to_string(i) + "_" + std::string(200, 'x'));
    });
}
BENCHMARK(BM_StoreSetStringCommitted)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// A group of 33 writes (the size of a story reset) in one batch: one durable commit.
void BM_StoreBatchOf33Writes(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore store;
    store.open(folder.database());
    const auto names = keys(33);
    int round = 0;
    for (auto _ : state) {
        engine::PersistentStore::Batch batch(store);
        for (const auto& key : names) store.setInt(key, round);
        ++round;
    }
}
BENCHMARK(BM_StoreBatchOf33Writes)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore store;
    store.open(folder.database());
    const auto names = keys(1000);
    {
        engine::PersistentStore::Batch batch(store);
        for (size_t i = 0; i < names.size(); ++i) store.setInt(names[i], static_cast<int>(i));
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(names[i++ % names.size()]));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
