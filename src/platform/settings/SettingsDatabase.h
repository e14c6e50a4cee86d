#pragma once
// One SQLite settings file: opening with its checks, reads, and writes of a
// batch of keys in one transaction. A lock held by another process is waited
// for (polling every millisecond, fair to a writer that never pauses) up to
// the time set with set_wait_ms, then the call fails with Fault::Locked.
#include <map>
#include <optional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SettingsEntry {
    bool is_float = false;
    int i = 0;
    float f = 0;
    bool operator==(const SettingsEntry& o) const {
        return is_float == o.is_float && (is_float ? f == o.f : i == o.i);
    }
};

using SettingsRows = std::map<std::string, SettingsEntry>;

class SettingsDatabase {
public:
    // Why a file could not be used, or why a call failed.
    enum class Fault { None, Damaged, Locked, Unavailable, Moved };

    ~SettingsDatabase() { close(); }

    // On failure `why` holds one line of SQLite's text.
    Fault open(const std::string& path, int wait_ms, std::string& why);
    bool is_open() const { return db_ != nullptr; }
    void set_wait_ms(int ms) { wait_ms_ = ms; }
    // Empty when the key was never written; false on failure with `why`.
    bool read(const std::string& key, std::optional<SettingsEntry>& out, std::string& why);
    bool read_all(SettingsRows& out, std::string& why);
    // Every row in one transaction, durable on return. An integer key in
    // `grow_only` keeps the file's value when that is larger; `rows` then
    // holds what was written.
    bool write_all(SettingsRows& rows, const std::set<std::string>& grow_only, std::string& why);
    // The kind of the last failure.
    Fault fault() const;
    void close();

    // The well-formed rows of a damaged file, read by a scan of the table
    // itself (its key index may be what is damaged), up to the first
    // unreadable page. Later rows win over earlier ones of the same key.
    static SettingsRows readable_rows(const std::string& path);

private:
    bool exec(const char* sql, std::string& why);
    bool integrity_ok(std::string& why);
    bool single_text(const char* sql, const char* want, std::string& why);
    bool prepare(const char* sql, sqlite3_stmt** st, std::string& why);
    bool prepare_store(std::string& why);
    void failed(std::string& why);
    bool write_one(const std::string& key, SettingsEntry& e, bool grow, std::string& why);
    std::string last_error() const;
    static int on_busy(void* self, int tries);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    int wait_ms_ = 0;
    int last_code_ = 0;
    bool integrity_failed_ = false;
};

}  // namespace engine
