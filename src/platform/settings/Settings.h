#pragma once
// Settings store: integer and float by key. A key never written reads 0.
// Every write is durable when the call returns. A key holds the type last
// written to it; reading it as the other type reads 0 as well.
#include <memory>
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
};

// In memory, for tests.
std::unique_ptr<SettingsStore> make_memory_settings();
// A scratch copy of `base` (which must outlive it): reads what base holds
// until a key is written; writes never reach base.
std::unique_ptr<SettingsStore> make_scratch_settings(SettingsStore& base);
// SQLite file, read and written through on each call (another process may
// share it). A damaged file is renamed aside (logged) and a fresh store
// starts; a file locked longer than `lock_wait_ms`, or one that cannot be
// opened, is left alone and the settings live in memory (one line logged).
std::unique_ptr<SettingsStore> make_file_settings(const std::string& path, int lock_wait_ms = 3000);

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
