// The real game executable, started in a fresh folder under X.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <filesystem>

#include "tests/support/test_env.h"

namespace {

class GameRunTest : public zktest::TempDirTest {
protected:
    // Runs the game with arguments; its standard error goes to stderr.txt.
    int Run(const std::string& arguments) {
        const std::string command = std::string("'") + BRINDOR_EXE + "' " + arguments + " 2>stderr.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(GameRunTest, FirstStartWritesTheLogAndTheDefaultSettings) {
    const struct { const char* arguments; const char* failure; } cases[] = {
        {"", "Error: (ZKIRenderSystem*)ZKClassFactory::GetClassObject(ZK_CLASS_RENDER_D3D8) failed."},
        {"-render gl", "Error: (ZKIRenderSystem*)ZKClassFactory::GetClassObject(ZK_CLASS_RENDER_GL) failed."},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all("Data");
        std::filesystem::remove("options.ini");
        std::filesystem::create_directory("Data");
        ASSERT_EQ(Run(c.arguments), 0) << c.arguments;
        const std::string log = zktest::ReadFile("Data/g.html");
        EXPECT_EQ(log.rfind("<html>\n<head>\n<title>Log File</title>\n", 0), 0u);
        const size_t banner = log.find("<font color = #0099FF><b>ZK Engine v0.1");
        const size_t cpu = log.find("Your processor vendor is not supported") != std::string::npos
                               ? log.find("Your processor vendor is not supported")
                               : log.find("<b>CPU info</b>");
        const size_t failure = log.find(c.failure);
        ASSERT_NE(banner, std::string::npos);
        ASSERT_NE(cpu, std::string::npos);
        ASSERT_NE(failure, std::string::npos) << log;
        EXPECT_LT(banner, cpu);
        EXPECT_LT(cpu, failure);
        // The version line is written by the game's start-up, which runs only
        // once a render system exists.
        EXPECT_EQ(log.find("Brindor v1.0"), std::string::npos);
        EXPECT_EQ(zktest::ReadFile("options.ini"),
                  "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
                  "RENDER : DX8\nFULLSCREEN : 0\n");
    }
}

TEST_F(GameRunTest, WithoutADataFolderItSaysSoOnce) {
    ASSERT_EQ(Run("-windowed"), 0);
    const std::string err = zktest::ReadFile("stderr.txt");
    EXPECT_NE(err.find("cannot open the log file Data\\g.html"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot open", err.find("cannot open") + 1), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Data"));
}

}  // namespace
