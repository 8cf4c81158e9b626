/*
 * Checks the HTML that ZKILog writes, down to the exact text, and the standard error output that
 * takes over for warnings and errors when the file can't. Open writes the head and a banner line,
 * the line, cell and table calls append to it, and Close adds the tail that completes the page.
 * The fixture fixes the local time, so time stamps can be part of the expected text. Most tests
 * read the file while the log is still open, which needs entries to reach the file at once.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "engine/core/zk_log.h"
#include "host/system/fake/fake_system.h"
#include "tests/support/test_env.h"

namespace {

class LogTest : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The parts of the time are written without leading zeros, so 08:10:09 appears as [8:10:9]
        // in the expected texts.
        host::fake::SetLocalTime({2026, 12, 18, 8, 10, 9});
    }
    // The text after the head and the banner line.
    std::string Body(const std::string& path) {
        const std::string text = zktest::ReadFile(path);
        const std::string banner = "ZK Engine v0.1";
        const size_t at = text.find(banner);
        // Returns a readable marker, so a missing banner shows up in the failed comparison.
        if (at == std::string::npos) return "<no banner>";
        // Skips the rest of the banner line, whatever follows the version. Without a line end,
        // npos + 1 is 0 and the whole text comes back.
        return text.substr(text.find('\n', at) + 1);
    }
};

// Stops in the middle of the banner line, because the test compares it as a prefix and leaves the
// rest of that line open.
const char* const kExpectedHead =
    "<html>\n<head>\n<title>Log File</title>\n"
    "<meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>\n"
    "<style type=text/css>\n"
    ".windowbg\n{\nfont-size: 11px;\ncolor: #000000;\nfont-family: verdana, arial, helvetica, serif;\n"
    "background-color: #dee7ef;\n}\n"
    ".windowbg2\n{font-size: 12px;\ncolor: #000000;\nfont-family: verdana, arial, helvetica, serif;\n"
    "background-color: #f8f8f8;\n}\n"
    ".bordercolor\n{\nfont-size: 12px;\nfont-family: verdana, arial, helvetica, serif;\n"
    "background-color: #6394bd;\n}\n"
    ".imagerow\n{\nbackground-color: #E4EAF2;\ncolor: #004C75;\nfont-size: 10px;\n"
    "font-family: verdana, arial, helvetica, serif;\n}\n"
    ".head1\n{\nbackground-color: #000000;\n}\n</style>\n</head>\n<body>\n"
    "<Table class=bordercolor border=0 cellpadding=0 cellspacing=1 width=100% align=center bgcolor=#6394bd>\n"
    "<tr><td class=bordercolor2 height=18>&nbsp;LOG FILE</td></tr>\n"
    "<tr><td><table cellspacing=0 cellpadding=4 width=100% align=center border=0 class=windowbg2>\n"
    "<tr><td>\n"
    "<Table class=bordercolor2 border=0 cellpadding=0 cellspacing=1 width=99% align=center bgcolor=#6394bd>\n"
    "<tr><td>\n"
    "<table cellspacing=0 cellpadding=4 align=center width=100% border=0 class=windowbg>\n"
    "<tr><td>\n"
    "<font color = #999999>[8:10:9] - </font><font color = #0099FF><b>ZK Engine v0.1";

// Closes the nested tables in the reverse order of their opening in the head.
const char* const kExpectedTail =
    "</td></tr>\n</table>\n</td></tr>\n</Table>\n</td></tr>\n</table>\n</td></tr>\n</Table>\n"
    "</body>\n</html>\n";

TEST_F(LogTest, HeadBannerAndTail) {
    ZKILog log;
    ASSERT_TRUE(log.Open("g.html"));
    log.Close();
    const std::string text = zktest::ReadFile("g.html");
    // rfind with position 0 can match at the very start alone, which makes it a prefix test.
    EXPECT_EQ(text.rfind(kExpectedHead, 0), 0u) << text;
    // The subtraction below is unsigned and would wrap around for a text shorter than the tail, so
    // the test has to stop here.
    ASSERT_GE(text.size(), std::string(kExpectedTail).size());
    EXPECT_EQ(text.substr(text.size() - std::string(kExpectedTail).size()), kExpectedTail);
}

TEST_F(LogTest, LineAndCellFormats) {
    ZKILog log;
    ASSERT_TRUE(log.Open("g.html"));
    log.Info("i%d", 1);
    log.Message("m");
    log.Warning("w %s", "x");
    log.Error("e");
    log.CellInfo("ci");
    log.CellMessage("cm");
    // Cells carry neither a time stamp nor the "Warning: " and "Error: " prefixes that lines get.
    log.CellWarning("w");
    log.CellError("ce");
    // Empty text still makes an entry with nothing between the tags, while the null formats below
    // write nothing at all.
    log.Info("%s", "");
    log.Info(nullptr);
    log.CellInfo(nullptr);
    EXPECT_EQ(Body("g.html"),
              "<font color = #999999>[8:10:9] - </font><font color = #000000><b>i1</b></font><br>\n"
              "<font color = #999999>[8:10:9] - </font><font color = #0099FF><b>m</b></font><br>\n"
              "<font color = #999999>[8:10:9] - </font><font color = #FF6600><b>Warning: w x</b></font><br>\n"
              "<font color = #999999>[8:10:9] - </font><font color = #FF0000><b>Error: e</b></font><br>\n"
              "<td valign=top><font color = #000000><b>ci</b></font><br></td>\n"
              "<td valign=top><font color = #0099FF><b>cm</b></font><br></td>\n"
              "<td valign=top><font color = #FF6600><b>w</b></font><br></td>\n"
              "<td valign=top><font color = #FF0000><b>ce</b></font><br></td>\n"
              "<font color = #999999>[8:10:9] - </font><font color = #000000><b></b></font><br>\n");
}

TEST_F(LogTest, TableWithPercentTitleIsWrittenLiterally) {
    ZKILog log;
    ASSERT_TRUE(log.Open("g.html"));
    // The title is plain text and not a format: taken as one, %s and %d would read arguments that
    // were never passed.
    log.BeginTable("100% %s %d");
    log.BeginRow();
    log.CellMessage("Name");
    log.EndRow();
    log.EndTable();
    log.Close();
    const std::string body = Body("g.html");
    EXPECT_EQ(body.rfind(
                  "<font color = #999999>[8:10:9] - </font><font color = #000000><b>100% %s %d</b></font><br>\n"
                  "<table width=100% border=0 cellspacing=3 cellpadding=0>\n<tr>\n<td class=head1>\n"
                  "<table width=100% border=0 cellpadding=3 cellspacing=1>\n"
                  "<tr class=imagerow>\n<td valign=top><font color = #0099FF><b>Name</b></font><br></td>\n"
                  "</tr>\n</table>\n</td>\n</tr></table></td></tr>\n",
                  0),
              0u)
        << body;
}

TEST_F(LogTest, OutsideTextIsWrittenAsTextNotMarkup) {
    ZKILog log;
    ASSERT_TRUE(log.Open("g.html"));
    const char* name = "Data\\<img src=x onerror=\"a&b\">.zip";
    // The four characters with a meaning in HTML become entities, and the backslash stays. The
    // ampersand must not be replaced after the others, or &lt; would turn into &amp;lt;.
    const std::string shown = "Data\\&lt;img src=x onerror=&quot;a&amp;b&quot;&gt;.zip";
    log.Error("Can't open file %s.", name);
    // Line, title and cell texts are all tried, since each of them can carry a file name.
    log.BeginTable(name);
    log.CellWarning("%s", name);
    log.EndTable();
    const std::string body = Body("g.html");
    EXPECT_NE(body.find("<b>Error: Can't open file " + shown + ".</b>"), std::string::npos) << body;
    EXPECT_NE(body.find("<b>" + shown + "</b></font><br>\n<table"), std::string::npos) << body;
    EXPECT_NE(body.find("<td valign=top><font color = #FF6600><b>" + shown + "</b>"), std::string::npos) << body;
    EXPECT_EQ(body.find("<img"), std::string::npos) << body;
}

// A level name may carry an ESC sequence that would clear a terminal showing
// the file, and a line end that would split the entry.
TEST_F(LogTest, ControlCharactersAreWrittenAsEscapes) {
    const char* name = "lvl\x1b[2J\x01\x7f\tx\n";
    ZKILog log;
    ASSERT_TRUE(log.Open("g.html"));
    log.Warning("Level %s is damaged.", name);
    log.CellInfo("%s", name);
    const std::string body = Body("g.html");
    // Control characters become decimal entities: 0x1B is 27, 0x7F is 127, the tab 9 and the line
    // end 10. The printable "[2J" stays but has no effect without its ESC.
    const std::string shown = "lvl&#27;[2J&#1;&#127;&#9;x&#10;";
    EXPECT_NE(body.find("<b>Warning: Level " + shown + " is damaged.</b>"), std::string::npos) << body;
    EXPECT_NE(body.find("<td valign=top><font color = #000000><b>" + shown + "</b>"), std::string::npos) << body;
    EXPECT_EQ(body.find('\x1b'), std::string::npos);
    log.Close();

    // This log was never opened, so the error goes to the standard error, where the same
    // characters appear as hexadecimal escapes instead of entities.
    ZKILog closed;
    testing::internal::CaptureStderr();
    closed.Error("Level %s is damaged.", name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Brindor: Error: Level lvl\\x1B[2J\\x01\\x7F\\x09x\\x0A is damaged.\n");
}

TEST_F(LogTest, LongTextIsCutAt259Characters) {
    ZKILog log;
    ASSERT_TRUE(log.Open("g.html"));
    const std::string longText(1000, 'x');
    log.Error("%s", longText.c_str());
    // The limit covers the formatted text and not the "Error: " prefix, which comes on top of the
    // 259 characters.
    EXPECT_NE(Body("g.html").find("Error: " + std::string(259, 'x') + "</b>"), std::string::npos);
    // The cut comes before the escaping: an entity is never split.
    log.Error("%s", (std::string(258, 'x') + "&&").c_str());
    // The text has 260 characters, so the cut drops the second ampersand and the first is then
    // written whole as &amp;.
    EXPECT_NE(Body("g.html").find("Error: " + std::string(258, 'x') + "&amp;</b>"), std::string::npos);
}

TEST_F(LogTest, ClosedLogWritesNothingAndReopenCompletesTheFirstFile) {
    ZKILog log;
    log.Info("before open");
    log.BeginTable("t");
    log.EndTable();
    // A failed Open returns false and leaves the object usable for the next try.
    EXPECT_FALSE(log.Open("missing-folder\\g.html"));
    ASSERT_TRUE(log.Open("first.html"));
    // Opening a second file first finishes the page in the first one, whose tail is checked next;
    // the second gets its tail on Close.
    ASSERT_TRUE(log.Open("second.html"));
    const std::string first = zktest::ReadFile("first.html");
    EXPECT_NE(first.find("</html>\n"), std::string::npos);
    const std::string second = zktest::ReadFile("second.html");
    EXPECT_NE(second.find("ZK Engine v0.1"), std::string::npos);
    EXPECT_EQ(second.find("</html>"), std::string::npos);
    log.Close();
    log.Info("after close");
    EXPECT_EQ(zktest::ReadFile("second.html").find("after close"), std::string::npos);
}

// Where the file cannot take a line, a player still learns of warnings and
// errors: no log open, or a file that may not grow (as on a full disk).
TEST_F(LogTest, WarningsAndErrorsTheFileCannotTakeGoToTheStandardError) {
    ZKILog closed;
    testing::internal::CaptureStderr();
    closed.Error("Can't write file %s.", "profiles.dat");
    // Plain messages are not passed on, so the captured text holds the error alone.
    closed.Message("only for the log");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Brindor: Error: Can't write file profiles.dat.\n");

    ZKILog log;
    ASSERT_TRUE(log.Open("g.html"));
    // The banner is already in the file here, so its size now is the exact limit at which not one
    // more byte fits.
    const std::string before = zktest::ReadFile("g.html");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the log can handle.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Lowers the soft limit alone; the hard limit stays, so the old value can be set again without
    // special rights.
    rlimit full = old;
    full.rlim_cur = before.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    testing::internal::CaptureStderr();
    log.Warning("The damaged file %s is kept.", "Scores.dat");
    log.Info("only for the log");
    const std::string told = testing::internal::GetCapturedStderr();
    // Limit and handler are restored before the checks, so a failed check can't leave later tests
    // in the same process unable to write files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(told, "Brindor: Warning: The damaged file Scores.dat is kept.\n");
    // Once the file may grow again, lines go to it as before.
    log.Error("after");
    // The failed write must not leave the file in an error state that would block later lines.
    EXPECT_NE(Body("g.html").find("Error: after"), std::string::npos);
}

}  // namespace
