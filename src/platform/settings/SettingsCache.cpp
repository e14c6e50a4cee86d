/*
 * Moves a write through queue, batch and saved, with a version number for each queued key that
 * shows whether it was written again while its batch was on the way to the file.
 */
#include "platform/settings/SettingsCache.h"

namespace engine {

std::optional<SettingsEntry> SettingsCache::find(const SettingsRows& rows, const std::string& key) {
    auto it = rows.find(key);
    return it == rows.end() ? std::nullopt : std::optional<SettingsEntry>(it->second);
}

void SettingsCache::saw(const std::string& key, const std::optional<SettingsEntry>& e) {
    // Empty means the file gave no value for the key, so the one seen before must go too.
    if (e)
        seen_[key] = *e;
    else
        seen_.erase(key);
}

void SettingsCache::saw_all(const SettingsRows& rows) {
    for (auto& [k, e] : rows) seen_[k] = e;
}

void SettingsCache::queue(const std::string& key, const SettingsEntry& e) {
    queue_[key] = e;
    versions_[key] = ++next_version_;
}

void SettingsCache::queue_all_own() {
    for (auto& [k, e] : own_)
        if (!queue_.count(k)) queue(k, e);
}

SettingsCache::Batch SettingsCache::batch() const { return Batch{queue_, versions_}; }

void SettingsCache::saved(const Batch& batch, const SettingsRows& written) {
    for (auto& [k, e] : written) {
        auto v = versions_.find(k);
        // A key batched at version 5 and queued again as 6 during the save stays queued with its
        // newer value. Keys in `written` must come from the batch, or at() throws.
        if (v == versions_.end() || v->second != batch.versions.at(k)) continue;
        queue_.erase(k);
        versions_.erase(v);
        own_[k] = e;
        seen_[k] = e;
    }
}

std::vector<std::string> SettingsCache::queued_keys() const {
    std::vector<std::string> keys;
    for (auto& [k, e] : queue_) keys.push_back(k);
    return keys;
}

}  // namespace engine
