/*
 * Free functions that read and write integers and floats by key, passing each call to the store
 * that is current at that moment. That is the one set in the engine context or, with none set, a
 * memory store taken from the context's state. A scratch store puts a private memory store in
 * front of another: reads try the private one first and fall through, writes stop there.
 */
#include "platform/settings/Settings.h"

#include <map>
#include <memory>

#include "platform/core/EngineContext.h"

namespace engine {

namespace {

// A key holds one value of one type; reading it as the other type reads 0,
// as for a key never written.
struct Entry {
    bool is_float = false;
    int i = 0;
    float f = 0;
};

class MemorySettings : public SettingsStore {
public:
    int get_int(const std::string& key) override {
        auto it = values_.find(key);
        // After set_float("k", 2.5f) this gives 0, not 2, while has_key("k") is true.
        return it != values_.end() && !it->second.is_float ? it->second.i : 0;
    }
    float get_float(const std::string& key) override {
        auto it = values_.find(key);
        return it != values_.end() && it->second.is_float ? it->second.f : 0.0f;
    }
    // Replaces the whole entry, so a write of the other type changes the key's type instead of
    // keeping both values.
    void set_int(const std::string& key, int v) override { values_[key] = Entry{false, v, 0}; }
    void set_float(const std::string& key, float v) override { values_[key] = Entry{true, 0, v}; }
    bool has_key(const std::string& key) override { return values_.count(key) != 0; }

private:
    std::map<std::string, Entry> values_;
};

// Reads the base store until a key is written here; writes stay here.
class ScratchSettings : public SettingsStore {
public:
    explicit ScratchSettings(SettingsStore& base) : base_(base) {}
    int get_int(const std::string& key) override {
        // The key's presence decides, not its value: a 0 written here hides a 7 in base, and a
        // float written here makes get_int give 0 even where base holds an integer.
        return own_.has_key(key) ? own_.get_int(key) : base_.get_int(key);
    }
    float get_float(const std::string& key) override {
        return own_.has_key(key) ? own_.get_float(key) : base_.get_float(key);
    }
    void set_int(const std::string& key, int v) override { own_.set_int(key, v); }
    void set_float(const std::string& key, float v) override { own_.set_float(key, v); }
    bool has_key(const std::string& key) override { return own_.has_key(key) || base_.has_key(key); }

private:
    // Read live, not copied: a later change in base shows through for keys not yet written here.
    SettingsStore& base_;
    MemorySettings own_;
};

// Without an engine (tools, some tests) settings are kept in memory.
struct FallbackStore {
    std::unique_ptr<SettingsStore> store = make_memory_settings();
};

}  // namespace

std::unique_ptr<SettingsStore> make_memory_settings() { return std::make_unique<MemorySettings>(); }

std::unique_ptr<SettingsStore> make_scratch_settings(SettingsStore& base) {
    return std::make_unique<ScratchSettings>(base);
}

namespace settings {

SettingsStore& store() {
    EngineContext& ctx = EngineContext::current();
    // Values written to the fallback are not carried over when a store is set.
    return ctx.settings ? *ctx.settings : *ctx.state<FallbackStore>().store;
}

// Takes no ownership: the store must stay alive until another is set. Null brings the fallback
// back.
void set_store(SettingsStore* s) { EngineContext::current().settings = s; }

int get_int(const std::string& key) { return store().get_int(key); }
float get_float(const std::string& key) { return store().get_float(key); }
void set_int(const std::string& key, int v) { store().set_int(key, v); }
void set_float(const std::string& key, float v) { store().set_float(key, v); }
bool has_key(const std::string& key) { return store().has_key(key); }

}  // namespace settings

}  // namespace engine
