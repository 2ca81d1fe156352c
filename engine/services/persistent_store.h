// Persistent key-value store on SQLite: typed entries (string, integer, float, bool) under text
// keys. Every setter's value is committed before it returns. A value stored under another type
// reads as the getter's default.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class PersistentStore {
public:
    static PersistentStore& instance();

    // Opens (or re-opens) the database file. Without a call, the first use opens the default
    // location: $HOLLOWBRIGHT_DATA_DIR, else $XDG_DATA_HOME/hollowbright, else
    // ~/.local/share/hollowbright, file "store.sqlite3".
    bool open(const std::string& databasePath);
    void close();
    const std::string& path() const;

    std::string getString(const std::string& key, const std::string& fallback = "");
    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0.0f);
    bool getBool(const std::string& key, bool fallback = false);
    bool has(const std::string& key);

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void erase(const std::string& key);
    void flush();  // nothing is pending after a setter; kept for callers that ask for it

    // Groups the setters made while it lives into one commit (nested scopes join the outer one).
    class Batch {
    public:
        explicit Batch(PersistentStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PersistentStore& store_;
    };
};

}  // namespace engine
