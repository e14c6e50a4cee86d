/*
 * Names, reads and writes the files of kept runs and decides whether a new run takes the place of
 * the kept one. Loading passes a size-limited read on to the decoder, and either one's error
 * becomes a single line with the path.
 */
#include "replay/KeptRuns.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace replay {

std::string kept_path(const std::string& data_dir, Kind kind, int level, const char* ext) {
    return data_dir + "/replays/" + kind_name(kind) + "-" + std::to_string(level) + ext;
}

std::string read_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "no such file";
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    // Checked before the buffer is made, so an oversized file is never loaded.
    if (size > max_bytes) return "larger than 1 MiB";
    std::ifstream in(path, std::ios::binary);
    out.assign(size_t(size), 0);
    if (!in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size))) return "cannot be read";
    return {};
}

std::string write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path target(path);
    std::error_code ec;
    // A failure here is not reported on its own; it shows when the temporary file cannot be
    // opened.
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing first brings buffered write errors out before the test. The block then closes
        // the file ahead of the rename.
        out.flush();
        if (!out) return "cannot be written";
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot be put in place";
    }
    return {};
}

bool load_replay(const std::string& path, Replay& out, std::string& line) {
    std::vector<uint8_t> bytes;
    std::string err = read_file(path, kMaxFileBytes, bytes);
    if (err.empty()) err = decode(bytes, out);
    if (!err.empty()) line = "replay " + path + ": " + err;
    return err.empty();
}

bool load_ghost(const std::string& path, GhostTrack& out, std::string& line) {
    std::vector<uint8_t> bytes;
    std::string err = read_file(path, kMaxFileBytes, bytes);
    if (err.empty()) err = decode_ghost(bytes, out);
    if (!err.empty()) line = "ghost " + path + ": " + err;
    return err.empty();
}

bool keep_run(const Outcome& run, bool record_improved, const std::string& kept_replay) {
    if (run.result != Outcome::Result::Won) return false;
    if (record_improved) return true;
    Replay kept;
    std::string unused;
    // This decodes the whole file, so a kept replay from another simulation version counts as none
    // and is replaced.
    return !load_replay(kept_replay, kept, unused);
}

}  // namespace replay
