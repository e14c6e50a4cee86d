/*
 * Copies the readable rows of a damaged settings file into a fresh one, then swaps the two by
 * renaming. The steps can fail separately, so the caller has to look at moved_aside first and then
 * at in_fresh; `rows` holds what was read either way.
 */
#include "platform/settings/SettingsSalvage.h"

#include <ctime>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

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
    // Looks at a link itself, so a dangling one also counts as taken. With the base name and "-1"
    // in use, the result ends in "-2".
    for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool move_aside(const std::string& path, std::string& moved_to) {
    moved_to = aside_name(path);
    std::error_code ec;
    fs::rename(path, moved_to, ec);
    if (ec) return false;
    const std::string journal = path + "-journal";
    // Left behind, the old journal could be taken for the fresh file's and rolled back into it.
    if (fs::is_regular_file(journal, ec)) fs::rename(journal, moved_to + "-journal", ec);
    return true;
}

void remove_file(const std::string& p) {
    std::error_code ec;
    fs::remove(p, ec);
    fs::remove(p + "-journal", ec);
}

}  // namespace

Salvage salvage_damaged(const std::string& path, int wait_ms) {
    Salvage s;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) s.rows = SettingsDatabase::readable_rows(path);
    const std::string fresh = path + ".salvaged";
    // A leftover from an interrupted run would otherwise be opened and its old rows mixed in.
    remove_file(fresh);
    {
        // The scope closes the connection before the file is renamed.
        SettingsDatabase db;
        SettingsRows rows = s.rows;
        s.in_fresh = db.open(fresh, wait_ms, s.why_not) == SettingsDatabase::Fault::None &&
                     db.write_all(rows, {}, s.why_not);
    }
    s.moved_aside = move_aside(path, s.aside);
    if (s.in_fresh && s.moved_aside) {
        fs::rename(fresh, path, ec);
        if (ec) {
            s.in_fresh = false;
            s.why_not = ec.message();
        }
    }
    remove_file(fresh);
    return s;
}

}  // namespace engine
