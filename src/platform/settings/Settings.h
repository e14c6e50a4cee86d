#pragma once
// Settings store: integer and float by key. A key never written reads 0.
// A key holds the type last written to it; reading it as the other type
// reads 0 as well. A read returns what this run wrote last.
#include <memory>
#include <set>
#include <string>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int get_int(const std::string& key) = 0;
    virtual float get_float(const std::string& key) = 0;
    virtual void set_int(const std::string& key, int v) = 0;
    virtual void set_float(const std::string& key, float v) = 0;
    virtual bool has_key(const std::string& key) = 0;
    // Called once at the end of each frame, on the frame's thread.
    virtual void end_frame() {}
};

// In memory, for tests.
std::unique_ptr<SettingsStore> make_memory_settings();
// A scratch copy of `base` (which must outlive it): reads what base holds
// until a key is written; writes never reach base.
std::unique_ptr<SettingsStore> make_scratch_settings(SettingsStore& base);
// SQLite file, shared with other processes: a key this run did not write is
// read from the file. While the file is free a write is durable when the call
// returns; while another process holds its lock (past a frame's few
// milliseconds) or it cannot be written, writes are queued and retried off
// the frame, in order, with one line when saving stops and one when it
// resumes. A damaged file is renamed aside and its readable rows go on in a
// fresh one (logged); a file locked longer than `lock_wait_ms` at start, or
// one that cannot be opened, is left alone and retried. An integer key in
// `grow_only` never goes down on the file: it is written as the larger of the
// file's value and this run's. At destruction, what is still queued gets one
// last try of about a second, then one line names the keys not saved.
std::unique_ptr<SettingsStore> make_file_settings(const std::string& path, int lock_wait_ms = 500,
                                                  std::set<std::string> grow_only = {});

namespace settings {
int get_int(const std::string& key);
float get_float(const std::string& key);
void set_int(const std::string& key, int v);
void set_float(const std::string& key, float v);
bool has_key(const std::string& key);
SettingsStore& store();
void set_store(SettingsStore* s);
// Called after each write a file store made (the browser backend copies the
// data folder to the page's lasting storage then); null calls nothing.
void set_written_hook(void (*hook)());
}  // namespace settings

}  // namespace engine
