// The settings store on disk: one SQLite file. Every write is its own
// transaction, committed with a full sync before the call returns, so a killed
// process loses nothing it already wrote. Only a file that is really damaged
// (not a database, or failing its check) is moved aside; a locked or
// unreadable file is left alone and this run keeps its settings in memory.

#include <ctime>
#include <filesystem>
#include <map>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsDatabase.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

void (*written_hook)() = nullptr;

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
    for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves a damaged file (and its leftover journal) aside; never deletes it.
bool move_aside(const std::string& path, std::string& moved_to) {
    moved_to = aside_name(path);
    std::error_code ec;
    fs::rename(path, moved_to, ec);
    if (ec) return false;
    const std::string journal = path + "-journal";
    if (fs::is_regular_file(journal, ec)) fs::rename(journal, moved_to + "-journal", ec);
    return true;
}

class SqliteSettings : public SettingsStore {
public:
    SqliteSettings(std::string path, int lock_wait_ms) : path_(std::move(path)) { open(lock_wait_ms); }

    int get_int(const std::string& key) override {
        auto e = entry(key);
        return e && !e->is_float ? e->i : 0;
    }
    float get_float(const std::string& key) override {
        auto e = entry(key);
        return e && e->is_float ? e->f : 0.0f;
    }
    void set_int(const std::string& key, int v) override { store(key, SettingsEntry{false, v, 0}); }
    void set_float(const std::string& key, float v) override { store(key, SettingsEntry{true, 0, v}); }
    bool has_key(const std::string& key) override { return entry(key).has_value(); }

private:
    void open(int lock_wait_ms) {
        std::error_code ec;
        const bool existed = fs::exists(fs::symlink_status(path_, ec));
        std::string why;
        const auto fault = db_.open(path_, lock_wait_ms, why);
        if (fault == SettingsDatabase::Fault::None) {
            on_disk_ = true;
            return;
        }
        // A folder in the file's place holds no progress; it goes aside like a damaged file.
        const bool damaged = fault == SettingsDatabase::Fault::Damaged || fs::is_directory(path_, ec);
        if (!existed)
            in_memory("cannot be created (" + why + ")");
        else if (fault == SettingsDatabase::Fault::Locked && !damaged)
            in_memory("is locked by another process (" + why + ")");
        else if (!damaged)
            in_memory("cannot be opened (" + why + "); it is left as it is");
        else
            replace_damaged(why, lock_wait_ms);
    }

    void in_memory(const std::string& what) {
        log::error("settings file " + path_ + " " + what + "; progress will not be saved this run");
    }

    void replace_damaged(const std::string& why, int lock_wait_ms) {
        std::string moved_to;
        if (!move_aside(path_, moved_to)) {
            in_memory("is damaged (" + why + ") and cannot be moved aside");
            return;
        }
        std::string why_fresh;
        if (db_.open(path_, lock_wait_ms, why_fresh) == SettingsDatabase::Fault::None) {
            on_disk_ = true;
            log::error("settings file " + path_ + " is damaged (" + why + "); kept as " + moved_to +
                       ", starting with fresh settings");
        } else {
            in_memory("is damaged (" + why + "); kept as " + moved_to +
                      ", and a fresh file cannot be created (" + why_fresh + ")");
        }
    }

    // The file's value (another process may have written it); the last one
    // seen when the file cannot be read just now.
    std::optional<SettingsEntry> entry(const std::string& key) {
        if (on_disk_) {
            std::optional<SettingsEntry> e;
            std::string why;
            if (db_.read(key, e, why)) {
                if (e)
                    values_[key] = *e;
                else
                    values_.erase(key);
                return e;
            }
            report_once(read_failed_, "cannot read \"" + key + "\" (" + why + "); using the value last seen");
        }
        auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<SettingsEntry>(it->second);
    }

    void store(const std::string& key, const SettingsEntry& e) {
        values_[key] = e;
        if (!on_disk_) return;
        std::string why;
        if (!db_.write(key, e, why))
            log::error("settings file " + path_ + ": cannot save \"" + key + "\" (" + why + ")");
        else if (written_hook)
            written_hook();
    }

    void report_once(bool& done, const std::string& what) {
        if (done) return;
        done = true;
        log::error("settings file " + path_ + ": " + what);
    }

    std::string path_;
    SettingsDatabase db_;
    bool on_disk_ = false;
    bool read_failed_ = false;
    std::map<std::string, SettingsEntry> values_;
};

}  // namespace

std::unique_ptr<SettingsStore> make_file_settings(const std::string& path, int lock_wait_ms) {
    return std::make_unique<SqliteSettings>(path, lock_wait_ms);
}

namespace settings {
void set_written_hook(void (*hook)()) { written_hook = hook; }
}  // namespace settings

}  // namespace engine
