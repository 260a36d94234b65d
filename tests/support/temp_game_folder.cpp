/*
 * Gives each test an empty folder as the game root and collects the log while the test runs; files
 * are written and read in binary mode, so their bytes pass unchanged.
 */
#include "support/temp_game_folder.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

void TempGameFolder::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep programs that run at the same time out of each other's
    // folder.
    root_ = std::filesystem::temp_directory_path() /
            (std::string("tolvek_") + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::SetGameRoot(root_);
    platform::SetLogSink([this](const std::string& l) { log_ += l + "\n"; });
}

void TempGameFolder::TearDown() {
    // The sink holds this, so it must go before the fixture does.
    platform::SetLogSink(nullptr);
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempGameFolder::Write(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
}

void TempGameFolder::Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    Write(rel, std::string(bytes.begin(), bytes.end()));
}

std::string TempGameFolder::Read(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
