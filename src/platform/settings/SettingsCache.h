#pragma once
// What one run knows of its settings: the values it wrote itself (the truth
// for the run, whatever became of the write), the values last read from the
// file, and the writes still owed to the file. Not locked: its owner is.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/SettingsDatabase.h"

namespace engine {

class SettingsCache {
public:
    // The queued writes as they were when taken, each key with its latest value.
    struct Batch {
        SettingsRows rows;
        std::map<std::string, uint64_t> versions;
    };

    std::optional<SettingsEntry> own(const std::string& key) const { return find(own_, key); }
    std::optional<SettingsEntry> seen(const std::string& key) const { return find(seen_, key); }
    void write(const std::string& key, const SettingsEntry& e) { own_[key] = e; }
    void saw(const std::string& key, const std::optional<SettingsEntry>& e);
    void saw_all(const SettingsRows& rows);

    void queue(const std::string& key, const SettingsEntry& e);
    // Every value this run wrote, owed again (the file was replaced under it).
    void queue_all_own();
    bool queued() const { return !queue_.empty(); }
    Batch batch() const;
    // The batch reached the file as `written` (merged values included): those
    // values become the run's own, and its keys leave the queue unless
    // written again since the batch was taken.
    void saved(const Batch& batch, const SettingsRows& written);
    std::vector<std::string> queued_keys() const;

private:
    static std::optional<SettingsEntry> find(const SettingsRows& rows, const std::string& key);

    SettingsRows own_, seen_, queue_;
    std::map<std::string, uint64_t> versions_;
    uint64_t next_version_ = 0;
};

}  // namespace engine
