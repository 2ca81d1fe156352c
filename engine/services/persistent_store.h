// Persistent key-value store on SQLite: typed entries (string, integer, float, bool) under text
// keys, in one database file. Every setter's value is committed before it returns (WAL journal,
// synchronous=FULL), so a crash at any instant loses nothing already set. An entry stored under
// another type reads as the getter's default.
//
// Using the store before open() opens the default location lazily: the file "store.sqlite3" in
// $HOLLOWBRIGHT_DATA_DIR, else $XDG_DATA_HOME/hollowbright, else ~/.local/share/hollowbright
// (empty variables count as unset; missing folders are created). After close(), the next use
// reopens the file that was last open.
//
// A database file that is corrupt or cannot be read is moved aside (renamed with a UTC
// timestamp, e.g. "store.sqlite3.corrupt-20260101T120000Z", kept for the player), the store
// starts empty, and one line on stderr says so. When no file can be used at all (the folder
// cannot be created or written), the store keeps its entries in memory for the session and
// says so on stderr.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class PersistentStore {
  public:
    PersistentStore();
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    static PersistentStore& instance();

    // The default database file (see above), computed from the environment on each call.
    static std::string defaultPath();

    // Opens (or re-opens) the database file, creating it and its folders. False when only the
    // in-memory fallback could be opened.
    bool open(const std::string& databasePath);
    // Opens "store.sqlite3" in `directory` (the host's --data-dir).
    bool openInFolder(const std::string& directory);
    void close();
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
