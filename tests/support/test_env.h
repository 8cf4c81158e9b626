#pragma once
#include <string>
#include <gtest/gtest.h>

// Every test runs with the engine's singletons filled: a log writing to a file
// of the test's temporary folder and default start-up settings.
namespace zktest {

// A fresh temporary folder made the working folder for one test; removed after.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string m_Dir;
    std::string m_OldDir;
};

std::string ReadFile(const std::string& path);

// Copies the generated data set into a test's own "Data" folder, leaving out
// what a game run from the build folder writes there (the players, the high
// scores, the log), so every run starts as a player's first one.
void CopyDataSet(const std::string& from, const std::string& to = "Data");
void WriteFile(const std::string& path, const std::string& data);

// The text the test log has received since the last call (and clears it).
std::string TakeLogText();

}  // namespace zktest
