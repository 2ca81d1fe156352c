// Persistent key-value store on SQLite: typed entries (string, integer, float, bool) under text
// keys, in one database file. Every setter's value is committed before it returns (WAL journal,
// synchronous=FULL), so a crash at any instant loses nothing already set. An entry stored under
// another type, or an integer that does not fit the getter's type, reads as the getter's
// default.
//
// Saving never holds the game up. A write the file does not take (a read-only file, a file
// owned by another user, a full disk, a file that cannot be opened) is kept in memory and read
// back from there for the rest of the run; every later write tries the file again and, once it
// works, writes everything kept in one commit. The store says once when saving stops and once
// when it works again (one line on stderr and the status listener).
//
// Using the store before open() opens the default location lazily: the file "store.sqlite3" in
// $HOLLOWBRIGHT_DATA_DIR, else $XDG_DATA_HOME/hollowbright, else ~/.local/share/hollowbright
// (empty variables count as unset; missing folders are created). After close(), the next use
// reopens the file that was last open.
//
// Only a file that SQLite reports as damaged (corrupt, not a database) is moved aside (renamed
// with a UTC timestamp, e.g. "store.sqlite3.corrupt-20260101T120000Z", kept for the player),
// and the store starts empty. A file that merely cannot be opened or written is never touched:
// what it holds is read where it can be, and it is used again as soon as it can be.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Why writes do not reach the file.
enum class SaveProblem { None, ReadOnly, OwnedByAnotherUser, DiskFull, Unavailable };

struct SaveStatus {
    SaveProblem problem = SaveProblem::None;  // None: everything set is on disk
    std::string detail;                       // the file and the database's own words
    bool saving() const { return problem == SaveProblem::None; }
};

class PersistentStore {
  public:
    PersistentStore();
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    static PersistentStore& instance();

    // The default database file (see above), computed from the environment on each call.
    static std::string defaultPath();

    // Opens (or re-opens) the database file, creating it and its folders. False when the file
    // cannot be written now (the store then keeps what is set in memory and retries).
    bool open(const std::string& databasePath);
    // Opens "store.sqlite3" in `directory` (the host's --data-dir).
    bool openInFolder(const std::string& directory);
    // Tries once more to write what is kept in memory, then closes the file; what is still
    // refused is counted in one line on stderr.
    void close();
    // Tries once more to write what is kept in memory (the host calls it when the game is
    // quitting); true when nothing is left unsaved.
    bool saveKept();
    bool isOpen() const;
    const std::string& path() const;  // the file in use (or last used); empty before any open

    std::string getString(const std::string& key, const std::string& fallback = "");
    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0.0f);
    bool getBool(const std::string& key, bool fallback = false);
    bool has(const std::string& key);  // an entry of any type

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);  // NaN is stored as "no value"
    void setBool(const std::string& key, bool value);
    void erase(const std::string& key);
    // Nothing is pending after a setter; kept for callers that ask for it. Inside a batch it
    // does nothing: the outermost batch's end is the commit.
    void flush();

    // Whether what was set is on disk, and why not.
    const SaveStatus& status() const;
    // Called when saving stops working and when it works again (not on every failed write).
    // A listener set while saving does not work is called at once.
    void setStatusListener(std::function<void(const SaveStatus&)> listener);
    // Entries set but not yet on disk.
    size_t unsavedCount() const;
    // Transactions committed to the file since the store was made: each one is a durable write
    // (a sync of the journal), so callers can tell how many a piece of work cost.
    uint64_t commitCount() const;

    // Groups the setters made while it lives into one commit (nested scopes join the outer
    // one). Until the outermost scope ends, its writes are not yet durable.
    class Batch {
      public:
        explicit Batch(PersistentStore& store = PersistentStore::instance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PersistentStore& store_;
    };

    // The clock that names moved-aside files (tests pin it).
    void setTimeSource(std::function<std::time_t()> now);

  private:
    struct Impl;
    void beginBatch();
    void endBatch();

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
