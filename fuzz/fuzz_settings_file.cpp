// Opens a settings file made of arbitrary bytes through the real store, as a
// damaged or foreign settings.db would be: the store must read, write and
// close without a crash, a hang or a log line that spans lines, and a value
// it wrote must be there when the file is opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

const fs::path& fuzz_dir() {
    static const fs::path d =
        fs::temp_directory_path() / ("tractor-fuzz-settings-" + std::to_string(getpid()));
    return d;
}

void lines_are_single() {
    for (auto& l : engine::log::lines())
        if (l.find('\n') != std::string::npos) __builtin_trap();
    engine::log::clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::log::set_echo(false);
    const fs::path& dir = fuzz_dir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "settings.db").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto s = engine::make_file_settings(path, 0, {"MissionCheck"});
        for (const char* key : {"Level", "MissionCheck", "CarNo", "Sound", "S1", "RemoveAds", "RemoveAD"}) {
            s->get_int(key);
            s->get_float(key);
        }
        s->set_int("Level", 3);
        if (s->get_int("Level") != 3) __builtin_trap();
    }
    if (engine::make_file_settings(path, 0)->get_int("Level") != 3) __builtin_trap();
    lines_are_single();
    return 0;
}
