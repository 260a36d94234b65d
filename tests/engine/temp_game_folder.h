/*
 * A gtest fixture that gives the running test an empty directory of its own, makes it the game
 * root and gathers the log lines in a string. SetUp saves the previous root and sink and TearDown
 * puts them back, so a derived fixture that overrides either must call this one too.
 */
#pragma once
// A scratch game folder for tests that read or write game files, with the log captured.
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class TempGameFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (std::string("tolvek_") + info->name() + "_" + std::to_string(::getpid()));
        // Process ids are reused, so the leavings of a run that died before TearDown could still
        // lie here.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previousRoot_ = platform::GameRoot();
        platform::SetGameRoot(root_);
        previousSink_ = platform::SetLogSink([this](const std::string& l) { log_ += l + "\n"; });
    }
    void TearDown() override {
        // The sink holds this, so it must be gone before the fixture is destroyed.
        platform::SetLogSink(previousSink_);
        platform::SetGameRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }

    void Write(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(root_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
    platform::LogSink previousSink_;
    std::string log_;
};
