// Persistent store speed on this machine's disk: committed writes one by one (each a durable
// WAL commit with full sync), a group of writes in one batch, and reads. The database lives in
// a fresh folder under $HB_BENCH_DIR (default: the system's temporary directory).
//
// Each committed write is also timed on its own, and the median, 90th and 99th percentile of
// those times are reported as counters (microseconds), since one slow sync skews the mean.
//
// A story step's commit (its number and its seen mark, in one batch, at step 2,000 and at step
// 2,000,000 of a scene) stands beside its floor: the same two rows written and committed through
// SQLite directly, on a file with the store's own settings (WAL journal, full sync).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/services/persistent_store.h"
#include "game/gameplay/ReadSteps.h"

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

// The story's own commit of a step: the new step number and the step's seen mark (a step not
// seen before, so the mark is written), as one batch.
void BM_StoryStepCommit(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore& store = engine::PersistentStore::instance();
    store.open(folder.database());
    int step = static_cast<int>(state.range(0));
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    const uint64_t commits = store.commitCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            engine::PersistentStore::Batch batch(store);
            store.setInt("key_current_game_step_in_scene_1", ++step);
            read_steps::markRead("1", step);
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["commits_per_step"] =
        static_cast<double>(store.commitCount() - commits) / static_cast<double>(micros.size());
    reportPercentiles(state, micros);
    store.close();
}
BENCHMARK(BM_StoryStepCommit)->Arg(2000)->Arg(2000000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The floor of a step's commit: the same two rows through SQLite itself, with the store's
// settings and table.
void BM_RawSqliteCommitOfAStep(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    if (sqlite3_open(folder.database().c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
          "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
          "WITHOUT ROWID"})
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)",
                       -1, &write, nullptr);
    const std::string mark(256, 'f');
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int step = 2000;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(write, 1, "key_current_game_step_in_scene_1", -1, SQLITE_STATIC);
        sqlite3_bind_int(write, 2, 2);
        sqlite3_bind_int(write, 3, ++step);
        sqlite3_step(write);
        sqlite3_reset(write);
        sqlite3_bind_text(write, 1, "read_steps_1#1", -1, SQLITE_STATIC);
        sqlite3_bind_int(write, 2, 1);
        sqlite3_bind_text(write, 3, mark.data(), static_cast<int>(mark.size()), SQLITE_STATIC);
        sqlite3_step(write);
        sqlite3_reset(write);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    sqlite3_finalize(write);
    sqlite3_close(db);
    reportPercentiles(state, micros);
}
BENCHMARK(BM_RawSqliteCommitOfAStep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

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
