#pragma once
// One SQLite settings file: opening with its checks, and reads and writes
// that each go to the file, so processes sharing it see each other's values.
// A lock held by another process is waited for (polling every millisecond,
// fair to a writer that never pauses) up to the given time.
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SettingsEntry {
    bool is_float = false;
    int i = 0;
    float f = 0;
};

class SettingsDatabase {
public:
    // Why a file could not be used.
    enum class Fault { None, Damaged, Locked, Unavailable };

    ~SettingsDatabase() { close(); }

    // On failure `why` holds one line of SQLite's text.
    Fault open(const std::string& path, int lock_wait_ms, std::string& why);
    // Empty when the key was never written; false on failure with `why`.
    bool read(const std::string& key, std::optional<SettingsEntry>& out, std::string& why);
    bool write(const std::string& key, const SettingsEntry& e, std::string& why);
    void close();

private:
    Fault fault_of_last_error() const;
    bool exec(const char* sql, std::string& why);
    bool integrity_ok(std::string& why);
    bool prepare(const char* sql, sqlite3_stmt** st, std::string& why);
    std::string last_error() const;
    static int on_busy(void* self, int tries);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    int lock_wait_ms_ = 0;
    bool integrity_failed_ = false;
};

}  // namespace engine
