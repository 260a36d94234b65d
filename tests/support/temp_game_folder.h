#pragma once
// A scratch game folder for tests that read or write game files, with the log captured. The
// folder is set as the resolver's root; the values it changes are put back before the next test.
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempGameFolder : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void Write(const std::string& rel, const std::string& bytes);
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes);
    std::string Read(const std::string& rel) const;

    std::filesystem::path root_;
    std::string log_;
};
