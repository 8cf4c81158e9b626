#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include "engine/core/zk_object.h"

#define ZK_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// The engine's HTML log. Every line carries the local time and a colour by
// severity and is flushed at once, so the file is complete up to the last line
// even when the process dies; tables hold structured dumps. A warning or an
// error the file cannot take (none open, a full disk) goes to the standard
// error instead.
class ZKILog : public ZKObject {
public:
    ~ZKILog() override;
    void Release() override;

    virtual bool Open(const std::string& path);
    virtual void Close();
    virtual void Info(const char* fmt, ...) ZK_PRINTF(2, 3);
    virtual void Message(const char* fmt, ...) ZK_PRINTF(2, 3);
    virtual void Warning(const char* fmt, ...) ZK_PRINTF(2, 3);
    virtual void Error(const char* fmt, ...) ZK_PRINTF(2, 3);
    virtual void BeginTable(const char* title);
    virtual void EndTable();
    virtual void BeginRow();
    virtual void EndRow();
    virtual void CellInfo(const char* fmt, ...) ZK_PRINTF(2, 3);
    virtual void CellMessage(const char* fmt, ...) ZK_PRINTF(2, 3);
    virtual void CellWarning(const char* fmt, ...) ZK_PRINTF(2, 3);
    virtual void CellError(const char* fmt, ...) ZK_PRINTF(2, 3);

    bool IsOpen() const { return m_pFile != nullptr; }

private:
    void WriteLine(const char* lineFormat, const char* fmt, va_list args);
    void WriteCell(const char* cellFormat, const char* fmt, va_list args);

    FILE* m_pFile = nullptr;
};
