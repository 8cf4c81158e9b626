#include "engine/core/zk_log.h"

#include "host/fs/fs.h"
#include "host/system/system.h"

namespace {

const size_t kTextSize = 260;  // longer text is cut at 259 characters

const char* const kHead[] = {
    "<html>\n", "<head>\n", "<title>Log File</title>\n",
    "<meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>\n",
    "<style type=text/css>\n",
    ".windowbg\n", "{\n", "font-size: 11px;\n", "color: #000000;\n",
    "font-family: verdana, arial, helvetica, serif;\n", "background-color: #dee7ef;\n", "}\n",
    ".windowbg2\n", "{", "font-size: 12px;\n", "color: #000000;\n",
    "font-family: verdana, arial, helvetica, serif;\n", "background-color: #f8f8f8;\n", "}\n",
    ".bordercolor\n", "{\n", "font-size: 12px;\n", "font-family: verdana, arial, helvetica, serif;\n",
    "background-color: #6394bd;\n", "}\n",
    ".imagerow\n", "{\n", "background-color: #E4EAF2;\n", "color: #004C75;\n", "font-size: 10px;\n",
    "font-family: verdana, arial, helvetica, serif;\n", "}\n",
    ".head1\n", "{\n", "background-color: #000000;\n", "}\n", "</style>\n", "</head>\n", "<body>\n",
    "<Table class=bordercolor border=0 cellpadding=0 cellspacing=1 width=100% align=center bgcolor=#6394bd>\n",
    "<tr><td class=bordercolor2 height=18>&nbsp;LOG FILE</td></tr>\n",
    "<tr><td>",
    "<table cellspacing=0 cellpadding=4 width=100% align=center border=0 class=windowbg2>\n",
    "<tr><td>\n",
    "<Table class=bordercolor2 border=0 cellpadding=0 cellspacing=1 width=99% align=center bgcolor=#6394bd>\n",
    "<tr><td>\n",
    "<table cellspacing=0 cellpadding=4 align=center width=100% border=0 class=windowbg>\n",
    "<tr><td>\n",
};

const char* const kTail[] = {
    "</td></tr>\n", "</table>\n", "</td></tr>\n", "</Table>\n", "</td></tr>\n",
    "</table>\n", "</td></tr>\n", "</Table>\n", "</body>\n", "</html>\n",
};

const char* const kInfoLine =
    "<font color = #999999>[%d:%d:%d] - </font><font color = #000000><b>%s</b></font><br>\n";
const char* const kMessageLine =
    "<font color = #999999>[%d:%d:%d] - </font><font color = #0099FF><b>%s</b></font><br>\n";
const char* const kWarningLine =
    "<font color = #999999>[%d:%d:%d] - </font><font color = #FF6600><b>Warning: %s</b></font><br>\n";
const char* const kErrorLine =
    "<font color = #999999>[%d:%d:%d] - </font><font color = #FF0000><b>Error: %s</b></font><br>\n";

const char* const kInfoCell = "<td valign=top><font color = #000000><b>%s</b></font><br></td>\n";
const char* const kMessageCell = "<td valign=top><font color = #0099FF><b>%s</b></font><br></td>\n";
const char* const kWarningCell = "<td valign=top><font color = #FF6600><b>%s</b></font><br></td>\n";
const char* const kErrorCell = "<td valign=top><font color = #FF0000><b>%s</b></font><br></td>\n";

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A control character as a numeric reference ("&#27;") or, for the standard
// error, as "\x1B".
std::string ControlEscape(unsigned char c, bool bHtml) {
    char escape[8];
    snprintf(escape, sizeof(escape), bHtml ? "&#%u;" : "\\x%02X", static_cast<unsigned>(c));
    return escape;
}

// The text with the characters that HTML reads as markup written as entities
// and control characters as numeric references: file names, level names and
// other outside text must show as text, never act as tags and never reach a
// terminal that shows the file as escape sequences. Escaping follows the cut
// at 259 characters, so no entity is ever split.
std::string EscapeHtml(const char* pText) {
    std::string out;
    for (const char* p = pText; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += IsControl(c) ? ControlEscape(c, true) : std::string(1, *p); break;
        }
    }
    return out;
}

std::string EscapeControls(const char* pText) {
    std::string out;
    for (const char* p = pText; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        out += IsControl(c) ? ControlEscape(c, false) : std::string(1, *p);
    }
    return out;
}

}  // namespace

ZKILog::~ZKILog() { Close(); }

void ZKILog::Release() { Close(); }

bool ZKILog::Open(const std::string& path) {
    Close();
    m_pFile = host::OpenFile(path, "w+t");
    if (!m_pFile) return false;
    for (const char* line : kHead) fputs(line, m_pFile);
    fflush(m_pFile);
    Message("ZK Engine v0.1 - log started");
    return true;
}

void ZKILog::Close() {
    if (!m_pFile) return;
    for (const char* line : kTail) fputs(line, m_pFile);
    fflush(m_pFile);
    fclose(m_pFile);
    m_pFile = nullptr;
}

// The line formats hold exactly four conversions (three times and the text);
// they are fixed strings of this file, never caller text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

void ZKILog::WriteLine(const char* lineFormat, const char* fmt, va_list args) {
    if (!fmt) return;
    char text[kTextSize];
    vsnprintf(text, sizeof(text), fmt, args);
    bool written = false;
    if (m_pFile) {
        const host::LocalTimeOfDay now = host::LocalTime();
        written = fprintf(m_pFile, lineFormat, now.hour, now.minute, now.second, EscapeHtml(text).c_str()) >= 0;
        written = fflush(m_pFile) == 0 && written;
        if (!written) clearerr(m_pFile);  // a disk that fills up may have room again later
    }
    // Without a log (no Data folder, a read-only one, a full disk) warnings
    // and errors still reach the player, on the standard error.
    if (!written && (lineFormat == kWarningLine || lineFormat == kErrorLine)) {
        fprintf(stderr, "Brindor: %s%s\n", lineFormat == kErrorLine ? "Error: " : "Warning: ",
                EscapeControls(text).c_str());
    }
}

void ZKILog::WriteCell(const char* cellFormat, const char* fmt, va_list args) {
    if (!m_pFile || !fmt) return;
    char text[kTextSize];
    vsnprintf(text, sizeof(text), fmt, args);
    fprintf(m_pFile, cellFormat, EscapeHtml(text).c_str());
    fflush(m_pFile);
}

#pragma GCC diagnostic pop

#define ZK_LOG_FORWARD(method, writer, format)  \
    void ZKILog::method(const char* fmt, ...) { \
        va_list args;                           \
        va_start(args, fmt);                    \
        writer(format, fmt, args);              \
        va_end(args);                           \
    }

ZK_LOG_FORWARD(Info, WriteLine, kInfoLine)
ZK_LOG_FORWARD(Message, WriteLine, kMessageLine)
ZK_LOG_FORWARD(Warning, WriteLine, kWarningLine)
ZK_LOG_FORWARD(Error, WriteLine, kErrorLine)
ZK_LOG_FORWARD(CellInfo, WriteCell, kInfoCell)
ZK_LOG_FORWARD(CellMessage, WriteCell, kMessageCell)
ZK_LOG_FORWARD(CellWarning, WriteCell, kWarningCell)
ZK_LOG_FORWARD(CellError, WriteCell, kErrorCell)

void ZKILog::BeginTable(const char* title) {
    if (!m_pFile) return;
    Info("%s", title ? title : "");
    fputs("<table width=100% border=0 cellspacing=3 cellpadding=0>\n", m_pFile);
    fputs("<tr>\n", m_pFile);
    fputs("<td class=head1>\n", m_pFile);
    fputs("<table width=100% border=0 cellpadding=3 cellspacing=1>\n", m_pFile);
    fflush(m_pFile);
}

void ZKILog::EndTable() {
    if (!m_pFile) return;
    fputs("</table>\n</td>\n</tr></table>", m_pFile);
}

void ZKILog::BeginRow() {
    if (m_pFile) fputs("<tr class=imagerow>\n", m_pFile);
}

void ZKILog::EndRow() {
    if (m_pFile) fputs("</tr>\n", m_pFile);
}
