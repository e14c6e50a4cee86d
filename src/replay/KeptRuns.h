#pragma once
// The best won run of each level and mission kind, kept in the data folder
// as replays/<kind>-<level>.replay with its pose track beside it as
// replays/<kind>-<level>.ghost (in the browser the data folder is the saved
// storage). Files are written as a new file renamed into place, so a crash
// never leaves half of one.
#include <cstdint>
#include <string>
#include <vector>

#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace replay {

// "<data_dir>/replays/<kind>-<level><ext>"; ext ".replay" or ".ghost".
std::string kept_path(const std::string& data_dir, Kind kind, int level, const char* ext);

// The whole file, at most max_bytes: "" or what is wrong ("no such file", "larger than 1 MiB").
std::string read_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out);
// "" or what is wrong; the folder is made when missing.
std::string write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// The replay in `path`; false with one line naming the file and the problem.
bool load_replay(const std::string& path, Replay& out, std::string& line);
bool load_ghost(const std::string& path, GhostTrack& out, std::string& line);

// Whether a won run replaces the kept one: it improved the level's record,
// or none is kept (or none that reads).
bool keep_run(const Outcome& run, bool record_improved, const std::string& kept_replay);

}  // namespace replay
