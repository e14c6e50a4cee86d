/*
 * Keeps settings as rows of key, kind and value in one SQLite file. Opening configures the
 * connection, checks the file, creates the table and prepares the two statements that reads and
 * writes reuse, so it must succeed before either. Failures come back as one line of text, and
 * opening also sorts them into a Fault, which tells a damaged file from a busy one. After a failed
 * open the connection is closed and the same object can be opened again.
 */
#include "platform/settings/SettingsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

namespace engine {

namespace {

// Once open, a read or write waits this long for another process's write.
constexpr int kRunLockWaitMs = 10000;

std::string one_line(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

int SettingsDatabase::on_busy(void* self, int tries) {
    // SQLite counts `tries` from 0 for each wait and a try sleeps about 1 ms, so the count stands
    // in for milliseconds: 3000 gives roughly 3 seconds. Returning 0 makes SQLite give up with
    // SQLITE_BUSY.
    if (tries >= static_cast<SettingsDatabase*>(self)->lock_wait_ms_) return 0;
    usleep(1000);
    return 1;
}

std::string SettingsDatabase::last_error() const {
    return one_line(db_ ? sqlite3_errmsg(db_) : "out of memory");
}

SettingsDatabase::Fault SettingsDatabase::fault_of_last_error() const {
    // A failed check is reported as an ordinary result row, not as an SQLite error, so the error
    // code alone would not show the damage.
    if (integrity_failed_) return Fault::Damaged;
    // The low byte is the primary code: an extended code such as 261 (SQLITE_BUSY_RECOVERY)
    // becomes 5, SQLITE_BUSY.
    switch (db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM) {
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

SettingsDatabase::Fault SettingsDatabase::open(const std::string& path, int lock_wait_ms, std::string& why) {
    lock_wait_ms_ = lock_wait_ms;
    integrity_failed_ = false;
    // The chain stops at the first failure, and its order matters: the busy handler is in place
    // before any SQL can meet a lock, and the table exists before the statements that name it are
    // prepared.
    const bool ok = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr) == SQLITE_OK &&
                    sqlite3_busy_handler(db_, &on_busy, this) == SQLITE_OK &&
                    exec("PRAGMA journal_mode=DELETE", why) && exec("PRAGMA synchronous=FULL", why) &&
                    integrity_ok(why) &&
                    exec(
                        "CREATE TABLE IF NOT EXISTS settings ("
                        " key TEXT PRIMARY KEY NOT NULL,"
                        " kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
                        " value NOT NULL)",
                        why) &&
                    prepare(
                        "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
                        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                        &upsert_, why) &&
                    prepare("SELECT kind, value FROM settings WHERE key = ?1", &select_, why);
    if (ok) {
        lock_wait_ms_ = kRunLockWaitMs;
        return Fault::None;
    }
    // The first two calls in the chain do not fill `why`. Text and fault are both taken from the
    // connection, so they must be read before close().
    if (why.empty()) why = last_error();
    const Fault f = fault_of_last_error();
    close();
    return f;
}

bool SettingsDatabase::read(const std::string& key, std::optional<SettingsEntry>& out, std::string& why) {
    out.reset();
    // Parameters can be bound only while the statement is reset. The key is unique, so one step
    // finds its row or ends with SQLITE_DONE, which counts as success with `out` empty.
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        SettingsEntry e;
        e.is_float = kind && std::string(kind) == "float";
        if (e.is_float)
            e.f = static_cast<float>(sqlite3_column_double(select_, 1));
        else
            e.i = sqlite3_column_int(select_, 1);
        out = e;
    }
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok) why = last_error();
    // Ends the read and lets go of its lock, which would otherwise hold up another process's
    // commit.
    sqlite3_reset(select_);
    return ok;
}

bool SettingsDatabase::write(const std::string& key, const SettingsEntry& e, std::string& why) {
    // The write lock up front: a deferred transaction could meet a lock it cannot wait for.
    if (!exec("BEGIN IMMEDIATE", why)) return false;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, e.is_float ? "float" : "int", -1, SQLITE_STATIC);
    if (e.is_float)
        sqlite3_bind_double(upsert_, 3, e.f);
    else
        sqlite3_bind_int(upsert_, 3, e.i);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) why = last_error();
    if (rc == SQLITE_DONE && exec("COMMIT", why)) return true;
    std::string ignored;
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail. SQLite
    // rolls back by itself after some errors, hence the autocommit test; `ignored` keeps the first
    // error in `why`.
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK", ignored);
    return false;
}

// Statements go first, since sqlite3_close refuses a connection that still has some. Null pointers
// are accepted by these calls, so closing twice or after a partial open does no harm.
void SettingsDatabase::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    upsert_ = select_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SettingsDatabase::exec(const char* sql, std::string& why) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed; freeing null does nothing.
        why = one_line(msg ? msg : sqlite3_errmsg(db_));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// quick_check yields a single row "ok" for a sound file, and otherwise rows describing problems,
// of which the first becomes `why`. If the step itself fails, the flag stays false and SQLite's
// error code decides the fault.
bool SettingsDatabase::integrity_ok(std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (!prepare("PRAGMA quick_check", &st, why)) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        ok = r && std::string(r) == "ok";
        if (!ok) {
            why = one_line(r ? r : "integrity check failed");
            integrity_failed_ = true;
        }
    } else {
        why = last_error();
    }
    sqlite3_finalize(st);
    return ok;
}

bool SettingsDatabase::prepare(const char* sql, sqlite3_stmt** st, std::string& why) {
    if (sqlite3_prepare_v2(db_, sql, -1, st, nullptr) == SQLITE_OK) return true;
    why = last_error();
    return false;
}

}  // namespace engine
