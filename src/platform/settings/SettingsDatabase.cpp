/*
 * Opens an SQLite file through a chain of checks, then serves reads by key and transactional
 * writes through two statements prepared at open. A failing SQLite call leaves its extended code
 * in last_code_ and its text in `why`; fault() turns the code into a kind the caller can act on,
 * and integrity_failed_ overrides it for content the checks refused. Reads and writes need a
 * successful open() first.
 */
#include "platform/settings/SettingsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>

namespace engine {

namespace {

std::string one_line(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// A row the game could have written: a text key, a known kind, a value of it.
std::optional<SettingsEntry> entry_of(sqlite3_stmt* st, int kind_col) {
    // The value must be the column right after the kind: kind_col is 0 in the query for one key
    // and 1 where the key comes first.
    const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, kind_col));
    // Asked before the value is fetched, since SQLite leaves the type undefined after a
    // conversion.
    const int type = sqlite3_column_type(st, kind_col + 1);
    if (!kind) return std::nullopt;
    SettingsEntry e;
    if (std::string(kind) == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, kind_col + 1);
        // 2147483648, one past INT_MAX, is dropped here instead of being changed by the cast.
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        e.i = static_cast<int>(v);
        return e;
    }
    // A whole number stored as an integer is still a float: kind "float" with value 3 gives 3.0f.
    if (std::string(kind) == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(st, kind_col + 1);
        if (!std::isfinite(v)) return std::nullopt;
        e.is_float = true;
        e.f = static_cast<float>(v);
        return e;
    }
    return std::nullopt;
}

// Steps a "key, kind, value" query to its end, keeping the rows the game
// could have written; returns the last step's code.
int collect_rows(sqlite3_stmt* st, SettingsRows& out) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || !key) continue;
        if (auto e = entry_of(st, 1)) out[key] = *e;
    }
    return rc;
}

// Changes nothing where a settings table already exists, whatever its columns. `value` has no
// declared type, so SQLite keeps integers and reals as they were bound.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
    " value NOT NULL)";

// Rows no write of the game makes: a damaged page can still parse as a row.
constexpr const char* kMalformedRows =
    "SELECT count(*) FROM settings WHERE typeof(key) <> 'text' OR kind NOT IN ('int', 'float')"
    " OR (kind = 'int' AND (typeof(value) <> 'integer' OR value NOT BETWEEN -2147483648 AND 2147483647))"
    " OR (kind = 'float' AND typeof(value) NOT IN ('integer', 'real'))";

// Other tables and no settings table: a file that is not this store.
constexpr const char* kForeignFile =
    "SELECT count(*) FROM sqlite_schema WHERE NOT EXISTS"
    " (SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings')";

}  // namespace

int SettingsDatabase::on_busy(void* self, int tries) {
    // SQLite passes how often it has already called for this lock, and each call sleeps about a
    // millisecond, so tries counts milliseconds. With wait_ms_ at 2 it sleeps at tries 0 and 1,
    // then returns 0 and the statement fails as busy. The limit is read on each call, so
    // set_wait_ms needs no new registration.
    if (tries >= static_cast<SettingsDatabase*>(self)->wait_ms_) return 0;
    usleep(1000);
    return 1;
}

std::string SettingsDatabase::last_error() const {
    return one_line(db_ ? sqlite3_errmsg(db_) : "out of memory");
}

SettingsDatabase::Fault SettingsDatabase::fault() const {
    if (integrity_failed_) return Fault::Damaged;
    // Without a handle the last code is not looked at, so ask before close().
    const int code = db_ ? last_code_ : SQLITE_NOMEM;
    // Compared in full before the mask below: this code is 1032, and 1032 & 0xff is 8, plain
    // SQLITE_READONLY, which would end as Unavailable.
    if (code == SQLITE_READONLY_DBMOVED) return Fault::Moved;
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Fault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Fault::Locked;
        default:
            return Fault::Unavailable;
    }
}

SettingsDatabase::Fault SettingsDatabase::open(const std::string& path, int wait_ms, std::string& why) {
    close();
    wait_ms_ = wait_ms;
    integrity_failed_ = false;
    last_code_ = SQLITE_OK;
    const bool ok = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr) == SQLITE_OK &&
                    sqlite3_busy_handler(db_, &on_busy, this) == SQLITE_OK &&
                    exec("PRAGMA journal_mode=DELETE", why) && exec("PRAGMA synchronous=FULL", why) &&
                    integrity_ok(why) && exec(kCreate, why) && prepare_store(why) &&
                    single_text(kMalformedRows, "0", why);
    if (ok) return Fault::None;
    // Opening and setting the handler do not go through exec() or failed(), so their code is
    // fetched here.
    if (db_ && last_code_ == SQLITE_OK) last_code_ = sqlite3_extended_errcode(db_);
    // A plain error in the checks ("unsupported file format", a schema it
    // cannot parse) leaves a file no run can use: as damaged as a torn one.
    if ((last_code_ & 0xff) == SQLITE_ERROR) integrity_failed_ = true;
    if (why.empty()) why = last_error();
    // Taken before close(), which drops the handle fault() looks at.
    const Fault f = fault();
    close();
    return f;
}

bool SettingsDatabase::read(const std::string& key, std::optional<SettingsEntry>& out, std::string& why) {
    out.reset();
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select_);
    // A row that entry_of refuses leaves `out` empty and still counts as success, like a missing
    // key.
    if (rc == SQLITE_ROW) out = entry_of(select_, 0);
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok) failed(why);
    // A statement left standing on its row would keep a read lock and hold up writers in other
    // processes.
    sqlite3_reset(select_);
    return ok;
}

bool SettingsDatabase::read_all(SettingsRows& out, std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (!prepare("SELECT key, kind, value FROM settings", &st, why)) return false;
    const int rc = collect_rows(st, out);
    // Rows read before the failure stay in `out`; only the return value tells that they are not
    // all.
    if (rc != SQLITE_DONE) failed(why);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool SettingsDatabase::write_one(const std::string& key, SettingsEntry& e, bool grow, std::string& why) {
    // Runs inside write_all's transaction, whose write lock keeps other processes from changing
    // the value between this read and the write. With 9 in the file and 7 in `e`, `e` becomes 9
    // and the caller sees it in `rows`. A float in the file is simply replaced.
    if (grow && !e.is_float) {
        std::optional<SettingsEntry> now;
        if (!read(key, now, why)) return false;
        if (now && !now->is_float && now->i > e.i) e.i = now->i;
    }
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, e.is_float ? "float" : "int", -1, SQLITE_STATIC);
    if (e.is_float)
        sqlite3_bind_double(upsert_, 3, e.f);
    else
        sqlite3_bind_int(upsert_, 3, e.i);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc == SQLITE_DONE) return true;
    failed(why);
    return false;
}

bool SettingsDatabase::write_all(SettingsRows& rows, const std::set<std::string>& grow_only,
                                 std::string& why) {
    // The write lock up front: a deferred transaction could meet a lock it cannot wait for.
    if (!exec("BEGIN IMMEDIATE", why)) return false;
    bool ok = true;
    // Stops at the first row that fails. `rows` may by then hold merged values although none of
    // them reached the file.
    for (auto& [key, e] : rows)
        if (!(ok = write_one(key, e, grow_only.count(key) != 0, why))) break;
    if (ok && exec("COMMIT", why)) return true;
    // The failure's code, not the rollback's, says what went wrong.
    const int code = last_code_;
    std::string ignored;
    // A COMMIT refused because of a lock leaves the transaction open, and the next BEGIN would
    // fail. After some errors, such as a full disk, SQLite may have rolled back by itself;
    // autocommit is then on again and there is nothing to undo.
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK", ignored);
    last_code_ = code;
    return false;
}

void SettingsDatabase::close() {
    // Statements go first: sqlite3_close refuses a connection that still has one. Null is accepted
    // throughout, so closing twice does no harm.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    upsert_ = select_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SettingsDatabase::exec(const char* sql, std::string& why) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        last_code_ = sqlite3_extended_errcode(db_);
        why = one_line(msg ? msg : sqlite3_errmsg(db_));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool SettingsDatabase::single_text(const char* sql, const char* want, std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (!prepare(sql, &st, why)) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        ok = r && std::string(r) == want;
        if (!ok) {
            // The integrity check's answer describes the damage and is passed on; a count such as
            // "3" would tell a reader nothing, so a fixed phrase replaces it.
            why = one_line(r && std::string(want) == "ok" ? r : "rows the game never writes");
            integrity_failed_ = true;
        }
    } else {
        // A step that fails keeps SQLite's own code, so a lock met during a check is still
        // reported as Locked, not as damage.
        failed(why);
    }
    sqlite3_finalize(st);
    return ok;
}

// The full check reads every index against its table: a damaged key index
// would otherwise read a stored key as missing and take a second row for it.
bool SettingsDatabase::integrity_ok(std::string& why) {
    if (!single_text("PRAGMA integrity_check(1)", "ok", why)) return false;
    // The count is 0 for a new, empty file and for one with a settings table; a file with two
    // plain tables of other names gives 2 and is refused. If the query itself fails, its own error
    // text stays in `why`.
    if (single_text(kForeignFile, "0", why)) return true;
    if (integrity_failed_) why = "no settings table in the file";
    return false;
}

bool SettingsDatabase::prepare(const char* sql, sqlite3_stmt** st, std::string& why) {
    if (sqlite3_prepare_v2(db_, sql, -1, st, nullptr) == SQLITE_OK) return true;
    failed(why);
    return false;
}

void SettingsDatabase::failed(std::string& why) {
    // Call this right after the failing call: the next one on the same connection replaces the
    // code.
    last_code_ = sqlite3_extended_errcode(db_);
    why = last_error();
}

// A settings table with other columns fails here: not this store's.
bool SettingsDatabase::prepare_store(std::string& why) {
    // The conflict clause also replaces the kind, so a key rewritten as the other type keeps a
    // single row. If the second prepare fails, open() frees the first through close().
    return prepare(
               "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
               " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_, why) &&
           prepare("SELECT kind, value FROM settings WHERE key = ?1", &select_, why);
}

SettingsRows SettingsDatabase::readable_rows(const std::string& path) {
    SettingsRows rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // Uses its own read-only connection and skips the checks of open(), which would refuse this
    // file. If it cannot be opened or queried, the result is empty.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings NOT INDEXED ORDER BY rowid", -1, &st,
                           nullptr) == SQLITE_OK)
        collect_rows(st, rows);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

}  // namespace engine
