// The persistent store over one SQLite database: a table of (key, type, value) rows, prepared
// statements kept for the life of the connection. Every setter puts its value among the kept
// entries and commits all kept entries in one transaction (a batch defers that to its end);
// what the file does not take stays kept, is read from there, and goes with the next commit
// that works. Damaged files are moved aside and replaced by a fresh database.
#include "engine/services/persistent_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

namespace engine {
namespace {

enum class EntryType : int { String = 1, Integer = 2, Float = 3, Bool = 4 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// Results that mean the file itself is damaged (as opposed to busy, full or forbidden).
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and drops its bindings when a use of it ends, whatever the path out.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

struct Statements {
    Statement read, write, remove, exists, begin, commit, rollback;

    int prepareAll(sqlite3* db) {
        int rc = SQLITE_OK;
        const std::pair<Statement*, const char*> all[] = {
            {&read, "SELECT type, value FROM entries WHERE key = ?1"},
            {&write, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)"},
            {&remove, "DELETE FROM entries WHERE key = ?1"},
            {&exists, "SELECT 1 FROM entries WHERE key = ?1"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const auto& [statement, sql] : all) {
            if ((rc = statement->prepare(db, sql)) != SQLITE_OK) return rc;
        }
        return rc;
    }
};

std::string utcStamp(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

void bindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// One entry as it is written: its type and its value (an erased entry is kept as nullopt).
struct Value {
    EntryType type = EntryType::String;
    std::string text;
    int64_t integer = 0;
    double real = 0;
    bool null = false;

    void bind(sqlite3_stmt* stmt) const {
        sqlite3_bind_int(stmt, 2, static_cast<int>(type));
        if (null)
            sqlite3_bind_null(stmt, 3);
        else if (type == EntryType::String)
            sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        else if (type == EntryType::Float)
            sqlite3_bind_double(stmt, 3, real);
        else
            sqlite3_bind_int64(stmt, 3, integer);
    }
};

// The file name as an SQLite URI that opens it read-only and, with `immutable`, without its
// journal files (for a file whose -wal or -shm cannot be used).
std::string readOnlyUri(const std::string& file, bool immutable) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* digits = "0123456789ABCDEF";
            uri += '%';
            uri += digits[static_cast<unsigned char>(c) >> 4];
            uri += digits[c & 15];
        } else {
            uri += c;
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Why `file` (and the files SQLite keeps beside it) cannot be written, judged from the file
// system after a failed write.
SaveStatus diagnose(const std::string& file, int code, int systemErrno, const std::string& why) {
    const std::string detail = file + ": " + why;
    if ((code & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
        return {SaveProblem::DiskFull, detail};
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    for (const std::string& part : {file, file + "-wal", file + "-shm", parent.string()}) {
        if (part.empty() || !std::filesystem::exists(part, ec)) continue;
        const bool folder = part == parent.string();
        if (!folder && !std::filesystem::is_regular_file(part, ec))
            return {SaveProblem::Unavailable, part + " is not a file"};
        if (access(part.c_str(), W_OK) == 0) continue;
        if (errno == EACCES) {
            struct stat info {};
            if (stat(part.c_str(), &info) == 0 && info.st_uid != geteuid())
                return {SaveProblem::OwnedByAnotherUser, part + " belongs to another user"};
        }
        return {SaveProblem::ReadOnly, part + " cannot be written (" + std::strerror(errno) + ")"};
    }
    if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM)
        return {SaveProblem::ReadOnly, detail};
    return {SaveProblem::Unavailable, detail};
}

const char* describeProblem(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::ReadOnly:
            return "the file is read-only";
        case SaveProblem::OwnedByAnotherUser:
            return "the file belongs to another user";
        case SaveProblem::DiskFull:
            return "the disk is full";
        case SaveProblem::Unavailable:
            return "the file cannot be opened";
        case SaveProblem::None:
            break;
    }
    return "saving works";
}

}  // namespace

struct PersistentStore::Impl {
    sqlite3* db = nullptr;
    std::unique_ptr<Statements> statements;
    std::string path;
    bool attempted = false;  // an open of `path` was tried (reads do not retry it)
    bool writable = false;   // the connection can take writes
    int batchDepth = 0;
    uint64_t commits = 0;
    std::function<std::time_t()> now = [] { return std::time(nullptr); };
    // Entries set but not yet committed, in key order; nullopt is an erase.
    std::map<std::string, std::optional<Value>> pending;
    SaveStatus status;
    std::function<void(const SaveStatus&)> listener;
    std::string snapshotFolder;  // of the copy being read, when the file's log is read there
    // The values read came from the file without its log (which held newer ones): what each kept
    // key held then, to tell at the next commit whether the file has had newer values since.
    bool staleBase = false;
    std::map<std::string, std::string> staleValues;

    ~Impl() {
        listener = nullptr;  // whoever listened may be gone by now
        flushPending();
        closeConnection();
    }

    void closeConnection() {
        statements.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        writable = false;
        if (!snapshotFolder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(snapshotFolder, ec);
            snapshotFolder.clear();
        }
    }

    const char* lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int run(sqlite3_stmt* stmt) {
        StatementUse use(stmt);
        int rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // Opens `file` for reading and writing and checks it through; on failure the connection
    // is closed again. A file the system lets SQLite open only for reading is kept open for
    // reading, with `writable` false.
    int connect(const std::string& file, std::string& why) {
        int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK)
            rc = configure(why, sqlite3_db_readonly(db, "main") != 1);
        else
            why = lastError();
        if (rc != SQLITE_OK) closeConnection();
        return rc;
    }

    // Opens the file only to read what it holds: as it is; else a copy of it with its
    // write-ahead log in a folder of our own (where SQLite can make the log's index that it
    // cannot make beside the file), so the newest committed values are read; else the file
    // alone, without its journal files, which misses what only its log holds.
    void connectForReading(const std::string& file) {
        std::string ignored;
        if (openReadOnly(readOnlyUri(file, false), ignored)) return;
        if (!hasLog(file)) {
            openReadOnly(readOnlyUri(file, true), ignored);
            return;
        }
        if (openSnapshot(file)) return;
        if (openReadOnly(readOnlyUri(file, true), ignored) && !staleBase) {
            staleBase = true;
            std::cerr << "hollowbright: the newest progress in " << file
                      << "-wal cannot be read now; the game shows what " << file
                      << " holds, and what it sets is not written over newer values once the "
                         "file can be written again\n";
        }
    }

    bool openReadOnly(const std::string& uri, std::string& why) {
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK &&
            configure(why, false) == SQLITE_OK)
            return true;
        closeConnection();
        return false;
    }

    // Whether the file's write-ahead log holds anything.
    static bool hasLog(const std::string& file) {
        std::error_code ec;
        const std::string log = file + "-wal";
        return std::filesystem::is_regular_file(log, ec) &&
               std::filesystem::file_size(log, ec) > 0 && !ec;
    }

    // Reads a copy of the file and its log, made in a new private folder under the system's
    // temporary folder; the copy goes when the connection closes.
    bool openSnapshot(const std::string& file) {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "hollowbright-store-XXXXXX").string();
        if (ec || mkdtemp(pattern.data()) == nullptr) return false;
        snapshotFolder = pattern;
        const std::string copy = snapshotFolder + "/store.sqlite3";
        std::string ignored;
        if (std::filesystem::copy_file(file, copy, ec) &&
            std::filesystem::copy_file(file + "-wal", copy + "-wal", ec) &&
            sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            configure(ignored, false) == SQLITE_OK)
            return true;
        closeConnection();
        return false;
    }

    int configure(std::string& why, bool forWriting) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);  // another copy of the game holding the write lock
        if (forWriting) {
            const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema};
            for (const char* sql : setup) {
                if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
                    why = lastError();
                    return rc;
                }
            }
        }
        if (int rc = checkIntegrity(why); rc != SQLITE_OK) return rc;
        statements = std::make_unique<Statements>();
        if (int rc = statements->prepareAll(db); rc != SQLITE_OK) {
            why = lastError();
            return rc;
        }
        writable = forWriting;
        return SQLITE_OK;
    }

    int checkIntegrity(std::string& why) {
        Statement check;
        int rc = check.prepare(db, "PRAGMA quick_check(1)");
        if (rc != SQLITE_OK) {
            why = lastError();
            return rc;
        }
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            why = lastError();
            return rc;
        }
        auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict && std::string(verdict) == "ok") return SQLITE_OK;
        why = verdict ? verdict : "integrity check failed";
        return SQLITE_CORRUPT;
    }

    // Renames the damaged file (and its journal files) beside itself; returns the new name.
    std::string moveAside() {
        std::string base = path + ".corrupt-" + utcStamp(now());
        std::string target = base;
        std::error_code ec;
        for (int n = 2; std::filesystem::exists(target, ec); ++n)
            target = base + "-" + std::to_string(n);
        std::filesystem::rename(path, target, ec);
        if (ec) return {};
        for (const char* suffix : {"-wal", "-shm"}) {
            if (std::filesystem::is_regular_file(path + suffix, ec)) {
                std::filesystem::rename(path + suffix, target + suffix, ec);
            }
        }
        return target;
    }

    // Opens `file`. Only when SQLite finds it damaged, and `mayMoveAside`, is it moved aside
    // for a fresh one; a file that cannot be opened for writing is opened for reading where it
    // can be, and left as it is. Returns whether writes can go to the file.
    bool openFile(const std::string& file, bool mayMoveAside) {
        closeConnection();
        path = file;
        attempted = true;
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(file).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);

        std::string why;
        int rc = connect(file, why);
        if (rc != SQLITE_OK && isDamage(rc) && mayMoveAside &&
            std::filesystem::is_regular_file(file, ec)) {
            std::string aside = moveAside();
            if (!aside.empty() && (rc = connect(file, why = {})) == SQLITE_OK) {
                std::cerr << "hollowbright: the saved data in " << file
                          << " could not be read; it was moved to " << aside
                          << " and the game starts with default settings\n";
            }
        }
        if (rc == SQLITE_OK && writable) return true;
        const int systemErrno = db ? sqlite3_system_errno(db) : 0;
        if (rc == SQLITE_OK) {
            rc = SQLITE_READONLY;
            why = "attempt to write a readonly database";
        }
        if (!db) connectForReading(file);
        failing(diagnose(file, rc, systemErrno, why));
        return false;
    }

    bool ensureOpen() {
        if (!attempted) openFile(path.empty() ? PersistentStore::defaultPath() : path, true);
        return db != nullptr;
    }

    // Saving stopped working: said once, until it works again.
    void failing(SaveStatus problem) {
        if (!status.saving()) return;
        status = std::move(problem);
        std::cerr << "hollowbright: progress cannot be saved right now ("
                  << describeProblem(status.problem) << ": " << status.detail
                  << "); the game goes on and keeps it in memory, saving again as soon as it can; "
                     "anything not saved is kept only until the game exits\n";
        if (listener) listener(status);
    }

    void recovered() {
        if (status.saving()) return;
        status = SaveStatus{};
        std::cerr << "hollowbright: progress is saved again in " << path << "\n";
        if (listener) listener(status);
    }

    void keep(const std::string& key, std::optional<Value> value) {
        if (staleBase && !pending.count(key) && !staleValues.count(key))
            staleValues[key] = storedRow(key);
        pending[key] = std::move(value);
        flushPending();
    }

    // The stored row of the key as text (its type and SQL value), "" when there is none.
    std::string storedRow(const std::string& key) {
        if (!db) return {};
        Statement row;
        if (row.prepare(db, "SELECT type || ':' || quote(value) FROM entries WHERE key = ?1") !=
            SQLITE_OK)
            return {};
        bindKey(row.get(), key);
        if (sqlite3_step(row.get()) != SQLITE_ROW) return {};
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), 0));
        return text != nullptr ? text : "";
    }

    // Once the file can be written after values were read without its log: a kept value whose
    // key the file has changed since is dropped, so nothing newer on disk is written over.
    void dropKeptOverNewer() {
        if (!staleBase) return;
        size_t dropped = 0;
        for (const auto& [key, then] : staleValues) {
            if (pending.count(key) && storedRow(key) != then) {
                pending.erase(key);
                ++dropped;
            }
        }
        staleBase = false;
        staleValues.clear();
        if (dropped > 0)
            std::cerr << "hollowbright: " << dropped << " setting(s) made while " << path
                      << " could not be read whole were not saved: the file holds newer values\n";
    }

    // Writes every kept entry in one commit. On failure everything stays kept, the write
    // connection is given up, and the next write opens the file afresh.
    void flushPending() {
        if (pending.empty() || batchDepth > 0) return;
        if (!writable &&
            !openFile(path.empty() ? PersistentStore::defaultPath() : path, !attempted))
            return;
        dropKeptOverNewer();
        int rc = run(statements->begin.get());
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
            sqlite3_stmt* stmt = it->second ? statements->write.get() : statements->remove.get();
            StatementUse use(stmt);
            bindKey(stmt, it->first);
            if (it->second) it->second->bind(stmt);
            if (int step = sqlite3_step(stmt); step != SQLITE_DONE) rc = step;
        }
        if (rc == SQLITE_OK) rc = run(statements->commit.get());
        if (rc == SQLITE_OK) {
            ++commits;
            pending.clear();
            recovered();
            return;
        }
        const std::string why = lastError();
        const int systemErrno = sqlite3_system_errno(db);
        if (sqlite3_get_autocommit(db) == 0) run(statements->rollback.get());
        writable = false;
        failing(diagnose(path, rc, systemErrno, why));
    }

    // Finds the entry under `key` when it has type `type`: a kept entry goes to `fromKept`, a
    // stored row to `fromRow` (the statement positioned on it); each returns whether the value
    // fits its getter.
    template <typename FromKept, typename FromRow>
    bool read(const std::string& key, EntryType type, FromKept&& fromKept, FromRow&& fromRow) {
        if (auto kept = pending.find(key); kept != pending.end()) {
            if (!kept->second || kept->second->type != type || kept->second->null) return false;
            return fromKept(*kept->second);
        }
        if (!ensureOpen()) return false;
        sqlite3_stmt* stmt = statements->read.get();
        StatementUse scope(stmt);
        bindKey(stmt, key);
        if (sqlite3_step(stmt) != SQLITE_ROW) return false;
        if (sqlite3_column_int(stmt, 0) != static_cast<int>(type)) return false;
        if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) return false;
        return fromRow(stmt);
    }

    // An integer entry that fits an int.
    bool readInt(const std::string& key, EntryType type, int& out) {
        int64_t value = 0;
        bool found = read(
            key, type, [&](const Value& kept) { return value = kept.integer, true; },
            [&](sqlite3_stmt* stmt) {
                if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
                value = sqlite3_column_int64(stmt, 1);
                return true;
            });
        if (!found || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(value);
        return true;
    }
};

PersistentStore::PersistentStore() : impl_(std::make_unique<Impl>()) {}
PersistentStore::~PersistentStore() = default;

PersistentStore& PersistentStore::instance() {
    static PersistentStore store;
    return store;
}

bool PersistentStore::open(const std::string& databasePath) {
    impl_->flushPending();
    impl_->pending.clear();
    impl_->status = SaveStatus{};
    impl_->staleBase = false;
    impl_->staleValues.clear();
    bool writable = impl_->openFile(databasePath, true);
    return writable;
}

bool PersistentStore::openInFolder(const std::string& directory) {
    return open((std::filesystem::path(directory) / "store.sqlite3").string());
}

void PersistentStore::close() {
    if (!saveKept()) {
        std::cerr << "hollowbright: " << impl_->pending.size()
                  << " setting(s) could not be saved before closing " << impl_->path << " ("
                  << describeProblem(impl_->status.problem) << "); they are lost\n";
    }
    impl_->pending.clear();
    impl_->status = SaveStatus{};
    impl_->staleBase = false;
    impl_->staleValues.clear();
    impl_->attempted = false;
    impl_->closeConnection();
}
bool PersistentStore::saveKept() {
    impl_->flushPending();
    return impl_->pending.empty();
}

bool PersistentStore::isOpen() const {
    return impl_->db != nullptr || impl_->attempted;
}
const std::string& PersistentStore::path() const {
    return impl_->path;
}

const SaveStatus& PersistentStore::status() const {
    return impl_->status;
}

void PersistentStore::setStatusListener(std::function<void(const SaveStatus&)> listener) {
    impl_->listener = std::move(listener);
    if (impl_->listener && !impl_->status.saving()) impl_->listener(impl_->status);
}

size_t PersistentStore::unsavedCount() const {
    return impl_->pending.size();
}

uint64_t PersistentStore::commitCount() const {
    return impl_->commits;
}

void PersistentStore::setTimeSource(std::function<std::time_t()> now) {
    impl_->now = std::move(now);
}

std::string PersistentStore::getString(const std::string& key, const std::string& fallback) {
    std::string value = fallback;
    impl_->read(
        key, EntryType::String, [&](const Value& kept) { return value = kept.text, true; },
        [&](sqlite3_stmt* stmt) {
            auto text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
            value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
            return true;
        });
    return value;
}

int PersistentStore::getInt(const std::string& key, int fallback) {
    int value = fallback;
    return impl_->readInt(key, EntryType::Integer, value) ? value : fallback;
}

float PersistentStore::getFloat(const std::string& key, float fallback) {
    double value = fallback;
    bool found = impl_->read(
        key, EntryType::Float, [&](const Value& kept) { return value = kept.real, true; },
        [&](sqlite3_stmt* stmt) {
            int kind = sqlite3_column_type(stmt, 1);
            if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return false;
            value = sqlite3_column_double(stmt, 1);
            return true;
        });
    // A finite number beyond the range of float does not fit either.
    if (!found || (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()))
        return fallback;
    return static_cast<float>(value);
}

bool PersistentStore::getBool(const std::string& key, bool fallback) {
    int value = 0;
    return impl_->readInt(key, EntryType::Bool, value) ? value != 0 : fallback;
}

bool PersistentStore::has(const std::string& key) {
    if (auto kept = impl_->pending.find(key); kept != impl_->pending.end())
        return kept->second.has_value();
    if (!impl_->ensureOpen()) return false;
    sqlite3_stmt* stmt = impl_->statements->exists.get();
    StatementUse use(stmt);
    bindKey(stmt, key);
    return sqlite3_step(stmt) == SQLITE_ROW;
}

void PersistentStore::setString(const std::string& key, const std::string& value) {
    Value entry;
    entry.type = EntryType::String;
    entry.text = value;
    impl_->keep(key, std::move(entry));
}

void PersistentStore::setInt(const std::string& key, int value) {
    Value entry;
    entry.type = EntryType::Integer;
    entry.integer = value;
    impl_->keep(key, std::move(entry));
}

void PersistentStore::setFloat(const std::string& key, float value) {
    Value entry;
    entry.type = EntryType::Float;
    entry.real = static_cast<double>(value);
    entry.null = std::isnan(value);
    impl_->keep(key, std::move(entry));
}

void PersistentStore::setBool(const std::string& key, bool value) {
    Value entry;
    entry.type = EntryType::Bool;
    entry.integer = value ? 1 : 0;
    impl_->keep(key, std::move(entry));
}

void PersistentStore::erase(const std::string& key) {
    impl_->keep(key, std::nullopt);
}

void PersistentStore::flush() {
    // Setters commit as they go; inside a batch, the outermost batch's end commits.
}

void PersistentStore::beginBatch() {
    impl_->ensureOpen();
    ++impl_->batchDepth;
}

void PersistentStore::endBatch() {
    if (impl_->batchDepth == 0 || --impl_->batchDepth > 0) return;
    impl_->flushPending();
}

PersistentStore::Batch::Batch(PersistentStore& store) : store_(store) {
    store_.beginBatch();
}
PersistentStore::Batch::~Batch() {
    store_.endBatch();
}

}  // namespace engine
