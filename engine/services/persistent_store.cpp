// The persistent store over one SQLite database: a table of (key, type, value) rows, prepared
// statements kept for the life of the connection, each setter its own committed transaction
// unless a batch groups them. Damaged files are moved aside and replaced by a fresh database.
#include "engine/services/persistent_store.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <iostream>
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

// On opening, a file that cannot be read at all counts as damaged too.
bool isUnreadableOnOpen(int code) {
    return isDamage(code) || code == SQLITE_IOERR_SHORT_READ || code == SQLITE_IOERR_READ ||
           (code & 0xff) == SQLITE_CANTOPEN;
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

}  // namespace

struct PersistentStore::Impl {
    sqlite3* db = nullptr;
    std::unique_ptr<Statements> statements;
    std::string path;
    bool inMemory = false;
    int batchDepth = 0;
    std::function<std::time_t()> now = [] { return std::time(nullptr); };

    ~Impl() { closeConnection(); }

    void closeConnection() {
        if (db && sqlite3_get_autocommit(db) == 0) run(statements->commit.get());
        statements.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        inMemory = false;
    }

    const char* lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int run(sqlite3_stmt* stmt) {
        StatementUse use(stmt);
        int rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // Opens `file` and checks it through; on failure the connection is closed again.
    int connect(const std::string& file, std::string& why) {
        int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK)
            rc = configure(why);
        else
            why = lastError();
        if (rc != SQLITE_OK) closeConnection();
        return rc;
    }

    int configure(std::string& why) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);  // another copy of the game holding the write lock
        const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema};
        for (const char* sql : setup) {
            if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
                why = lastError();
                return rc;
            }
        }
        if (int rc = checkIntegrity(why); rc != SQLITE_OK) return rc;
        statements = std::make_unique<Statements>();
        if (int rc = statements->prepareAll(db); rc != SQLITE_OK) {
            why = lastError();
            return rc;
        }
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
            if (std::filesystem::exists(path + suffix, ec)) {
                std::filesystem::rename(path + suffix, target + suffix, ec);
            }
        }
        return target;
    }

    bool openFile(const std::string& file) {
        closeConnection();
        path = file;
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(file).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);

        std::string why;
        int rc = connect(file, why);
        if (rc == SQLITE_OK) return true;
        if (isUnreadableOnOpen(rc) && std::filesystem::is_regular_file(file, ec)) {
            std::string aside = moveAside();
            if (!aside.empty() && connect(file, why = {}) == SQLITE_OK) {
                std::cerr << "hollowbright: the saved data in " << file
                          << " could not be read; it was moved to " << aside
                          << " and the game starts with default settings\n";
                return true;
            }
        }
        return openInMemory(why);
    }

    bool openInMemory(const std::string& why) {
        std::cerr << "hollowbright: cannot use the saved data file " << path << " (" << why
                  << "); progress and settings are kept only until the game exits\n";
        std::string ignored;
        if (connect(":memory:", ignored) == SQLITE_OK) inMemory = true;
        return false;
    }

    bool ensureOpen() {
        if (!db) openFile(path.empty() ? PersistentStore::defaultPath() : path);
        return db != nullptr;
    }

    // Runs one write (committed unless a batch is open). A failure is told on stderr; a file
    // that turns out damaged is moved aside when the store next opens.
    void write(const std::string& key, const std::function<void(sqlite3_stmt*)>& bindRest,
               Statement Statements::*which) {
        if (!ensureOpen()) return;
        sqlite3_stmt* stmt = (statements.get()->*which).get();
        StatementUse use(stmt);
        bindKey(stmt, key);
        if (bindRest) bindRest(stmt);
        if (sqlite3_step(stmt) == SQLITE_DONE) return;
        std::cerr << "hollowbright: could not save the setting \"" << key << "\": " << lastError()
                  << "\n";
    }

    // Reads the entry under `key` when it has type `type`; `use` gets the value column.
    template <typename Use>
    bool read(const std::string& key, EntryType type, Use&& use) {
        if (!ensureOpen()) return false;
        sqlite3_stmt* stmt = statements->read.get();
        StatementUse scope(stmt);
        bindKey(stmt, key);
        if (sqlite3_step(stmt) != SQLITE_ROW) return false;
        if (sqlite3_column_int(stmt, 0) != static_cast<int>(type)) return false;
        if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) return false;
        use(stmt);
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
    return impl_->openFile(databasePath);
}

bool PersistentStore::openInFolder(const std::string& directory) {
    return open((std::filesystem::path(directory) / "store.sqlite3").string());
}

void PersistentStore::close() {
    impl_->closeConnection();
}
bool PersistentStore::isOpen() const {
    return impl_->db != nullptr;
}
const std::string& PersistentStore::path() const {
    return impl_->path;
}

void PersistentStore::setTimeSource(std::function<std::time_t()> now) {
    impl_->now = std::move(now);
}

std::string PersistentStore::getString(const std::string& key, const std::string& fallback) {
    std::string value = fallback;
    impl_->read(key, EntryType::String, [&](sqlite3_stmt* stmt) {
        auto text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    });
    return value;
}

int PersistentStore::getInt(const std::string& key, int fallback) {
    int value = fallback;
    impl_->read(key, EntryType::Integer,
                [&](sqlite3_stmt* stmt) { value = sqlite3_column_int(stmt, 1); });
    return value;
}

float PersistentStore::getFloat(const std::string& key, float fallback) {
    float value = fallback;
    impl_->read(key, EntryType::Float, [&](sqlite3_stmt* stmt) {
        value = static_cast<float>(sqlite3_column_double(stmt, 1));
    });
    return value;
}

bool PersistentStore::getBool(const std::string& key, bool fallback) {
    bool value = fallback;
    impl_->read(key, EntryType::Bool,
                [&](sqlite3_stmt* stmt) { value = sqlite3_column_int(stmt, 1) != 0; });
    return value;
}

bool PersistentStore::has(const std::string& key) {
    if (!impl_->ensureOpen()) return false;
    sqlite3_stmt* stmt = impl_->statements->exists.get();
    StatementUse use(stmt);
    bindKey(stmt, key);
    return sqlite3_step(stmt) == SQLITE_ROW;
}

void PersistentStore::setString(const std::string& key, const std::string& value) {
    impl_->write(
        key,
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(EntryType::String));
            sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        },
        &Statements::write);
}

void PersistentStore::setInt(const std::string& key, int value) {
    impl_->write(
        key,
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(EntryType::Integer));
            sqlite3_bind_int(stmt, 3, value);
        },
        &Statements::write);
}

void PersistentStore::setFloat(const std::string& key, float value) {
    impl_->write(
        key,
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(EntryType::Float));
            if (std::isnan(value))
                sqlite3_bind_null(stmt, 3);
            else
                sqlite3_bind_double(stmt, 3, static_cast<double>(value));
        },
        &Statements::write);
}

void PersistentStore::setBool(const std::string& key, bool value) {
    impl_->write(
        key,
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(EntryType::Bool));
            sqlite3_bind_int(stmt, 3, value ? 1 : 0);
        },
        &Statements::write);
}

void PersistentStore::erase(const std::string& key) {
    impl_->write(key, nullptr, &Statements::remove);
}

void PersistentStore::flush() {
    // Setters commit as they go; inside a batch, the outermost batch's end commits.
}

void PersistentStore::beginBatch() {
    if (impl_->batchDepth++ > 0 || !impl_->ensureOpen()) return;
    if (impl_->run(impl_->statements->begin.get()) != SQLITE_OK) {
        std::cerr << "hollowbright: could not start a group of saves: " << impl_->lastError()
                  << "; each save is committed on its own\n";
    }
}

void PersistentStore::endBatch() {
    if (impl_->batchDepth == 0 || --impl_->batchDepth > 0) return;
    if (!impl_->db || sqlite3_get_autocommit(impl_->db) != 0) return;
    if (impl_->run(impl_->statements->commit.get()) != SQLITE_OK) {
        std::cerr << "hollowbright: could not commit a group of saves: " << impl_->lastError()
                  << "\n";
        impl_->run(impl_->statements->rollback.get());
    }
}

PersistentStore::Batch::Batch(PersistentStore& store) : store_(store) {
    store_.beginBatch();
}
PersistentStore::Batch::~Batch() {
    store_.endBatch();
}

}  // namespace engine
