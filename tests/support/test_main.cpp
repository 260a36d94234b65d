// The main of every test program: GoogleTest and GoogleMock, with the process-wide values put
// back before each test.
#include "support/process_reset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { support::ResetProcessValues(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
