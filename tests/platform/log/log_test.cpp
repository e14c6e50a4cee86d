/*
 * Checks that log texts are kept in memory word for word and are also written to a file while one
 * is set. The log is shared by the whole process, so both tests switch echo off and clear it
 * first.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(Log, KeepsExactTextsAndMirrorsThemToTheFile) {
    engine::log::set_echo(false);
    engine::log::clear();
    const fs::path file = fs::temp_directory_path() / ("tractor-log-" + std::to_string(getpid()) + ".log");
    fs::remove(file);
    // Text already in the file shows that the log appends: it must still come first at the end.
    std::ofstream(file) << "earlier run\n";

    engine::log::set_file(file.string());
    engine::log::info("4 is the next mission ");
    engine::log::error("scene \"x\" not found");
    engine::log::set_file("");
    engine::log::info("after the file is closed");

    const std::vector<std::string> want = {"4 is the next mission ", "scene \"x\" not found",
                                           "after the file is closed"};
    // Lines in memory carry no severity; the "error: " prefix appears in the file alone.
    EXPECT_EQ(engine::log::lines(), want);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "earlier run\n4 is the next mission \nerror: scene \"x\" not found\n");
    fs::remove(file);
}

TEST(Log, ClearKeepsPositionsCountable) {
    engine::log::set_echo(false);
    engine::log::clear();
    // Earlier tests may have dropped lines too, so only the growth is compared.
    const size_t before = engine::log::dropped_count();
    engine::log::info("a");
    engine::log::info("b");
    engine::log::clear();
    EXPECT_TRUE(engine::log::lines().empty());
    EXPECT_EQ(engine::log::dropped_count(), before + 2);
}
