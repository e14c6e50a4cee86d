#pragma once
// A damaged settings file replaced by a fresh one holding every row that can
// still be read from it. The damaged file is never deleted: it is kept aside
// as "settings.db.damaged-<time>" (with its journal).
#include <string>

#include "platform/settings/SettingsDatabase.h"

namespace engine {

struct Salvage {
    bool moved_aside = false;
    std::string aside;      // where the damaged file now is
    SettingsRows rows;      // the rows read from it
    bool in_fresh = false;  // false: the rows could not be written to the fresh file
    std::string why_not;    // why not, one line
};

// The fresh file is written and synced beside the damaged one before that is
// moved aside, so a kill at any point leaves the rows in one of the two.
Salvage salvage_damaged(const std::string& path, int wait_ms);

}  // namespace engine
