// The settings store on disk: one SQLite file. Every write is its own
// transaction, committed with a full sync before the call returns, so a killed
// process loses nothing it already wrote.
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "platform/log/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/Web.h"
#endif
#include "platform/settings/Settings.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct Entry {
    bool is_float = false;
    int i = 0;
    float f = 0;
};

// Opens and checks a settings file; on failure says why.
class Database {
public:
    ~Database() { close(); }

    bool open(const std::string& path, std::string& why) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : "cannot open";
            close();
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        if (!exec("PRAGMA journal_mode=DELETE", why) || !exec("PRAGMA synchronous=FULL", why) ||
            !integrity_ok(why) ||
            !exec("CREATE TABLE IF NOT EXISTS settings ("
                  " key TEXT PRIMARY KEY NOT NULL,"
                  " kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
                  " value NOT NULL)",
                  why) ||
            !prepare(why)) {
            close();
            return false;
        }
        return true;
    }

    bool read_all(std::map<std::string, Entry>& out, std::string& why) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &st, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            if (!key || !kind) continue;
            Entry e;
            e.is_float = std::string(kind) == "float";
            if (e.is_float)
                e.f = static_cast<float>(sqlite3_column_double(st, 2));
            else
                e.i = sqlite3_column_int(st, 2);
            out[key] = e;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    bool write(const std::string& key, const Entry& e, std::string& why) {
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert_, 2, e.is_float ? "float" : "int", -1, SQLITE_STATIC);
        if (e.is_float)
            sqlite3_bind_double(upsert_, 3, e.f);
        else
            sqlite3_bind_int(upsert_, 3, e.i);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    void close() {
        if (upsert_) sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    bool exec(const char* sql, std::string& why) {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            why = msg ? msg : sqlite3_errmsg(db_);
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    bool integrity_ok(std::string& why) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        bool ok = sqlite3_step(st) == SQLITE_ROW;
        if (ok) {
            const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            ok = r && std::string(r) == "ok";
            if (!ok) why = r ? r : "integrity check failed";
        } else {
            why = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(st);
        return ok;
    }

    bool prepare(std::string& why) {
        const char* sql =
            "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
        if (sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// "settings.db.damaged-20260101-120000", with a number added if that exists.
std::string aside_name(const std::string& path) {
    const std::string base = path + ".damaged-" + timestamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves a damaged file (and its leftover journal) aside; never deletes it.
bool move_aside(const std::string& path, std::string& moved_to) {
    moved_to = aside_name(path);
    std::error_code ec;
    fs::rename(path, moved_to, ec);
    if (ec) return false;
    const std::string journal = path + "-journal";
    if (fs::exists(journal, ec)) fs::rename(journal, moved_to + "-journal", ec);
    return true;
}

class SqliteSettings : public SettingsStore {
public:
    explicit SqliteSettings(std::string path) : path_(std::move(path)) { open(); }

    int get_int(const std::string& key) override {
        auto it = values_.find(key);
        return it != values_.end() && !it->second.is_float ? it->second.i : 0;
    }
    float get_float(const std::string& key) override {
        auto it = values_.find(key);
        return it != values_.end() && it->second.is_float ? it->second.f : 0.0f;
    }
    void set_int(const std::string& key, int v) override { store(key, Entry{false, v, 0}); }
    void set_float(const std::string& key, float v) override { store(key, Entry{true, 0, v}); }
    bool has_key(const std::string& key) override { return values_.count(key) != 0; }

private:
    void open() {
        std::string why;
        if (db_.open(path_, why) && db_.read_all(values_, why)) {
            on_disk_ = true;
            return;
        }
        db_.close();
        values_.clear();
        std::string moved_to;
        std::error_code ec;
        if (!fs::exists(path_, ec)) {
            log::error("settings file " + path_ + " cannot be created (" + why +
                       "); settings are kept in memory for this run");
            return;
        }
        if (!move_aside(path_, moved_to)) {
            log::error("settings file " + path_ + " is damaged or unreadable (" + why +
                       ") and cannot be moved aside; settings are kept in memory for this run");
            return;
        }
        std::string why_fresh;
        if (db_.open(path_, why_fresh)) {
            on_disk_ = true;
            log::error("settings file " + path_ + " is damaged or unreadable (" + why + "); kept as " +
                       moved_to + ", starting with fresh settings");
        } else {
            db_.close();
            log::error("settings file " + path_ + " is damaged or unreadable (" + why + "); kept as " +
                       moved_to + ", and a fresh file cannot be created (" + why_fresh +
                       "); settings are kept in memory for this run");
        }
    }

    void store(const std::string& key, const Entry& e) {
        values_[key] = e;
        if (!on_disk_) return;
        std::string why;
        if (!db_.write(key, e, why))
            log::error("settings file " + path_ + ": cannot save \"" + key + "\" (" + why + ")");
#ifdef __EMSCRIPTEN__
        else
            web::settings_written();
#endif
    }

    std::string path_;
    Database db_;
    bool on_disk_ = false;
    std::map<std::string, Entry> values_;
};

}  // namespace

std::unique_ptr<SettingsStore> make_file_settings(const std::string& path) {
    return std::make_unique<SqliteSettings>(path);
}

}  // namespace engine
