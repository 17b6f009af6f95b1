#pragma once
// The fiscal library's test double, reached through the same loaded library
// as the program's binding: what it answers and how it was called.
#include <QLibrary>
#include <QString>
#include <QtGlobal>

struct EetDoubleControls {
    QLibrary lib;
    void (*reset)() = nullptr;
    void (*setAnswer)(const char*, const char*, const char*, const char*, const char*, const char*,
                      const char*) = nullptr;
    void (*leaveNull)(int) = nullptr;
    const char* (*callLog)() = nullptr;
    void (*delay)(int) = nullptr;

    explicit EetDoubleControls(const QString& dir) : lib(dir + QStringLiteral("/eetdll")) {
        if (!lib.load())
            qFatal("test double not found: %s", qPrintable(lib.errorString()));
        reset = reinterpret_cast<decltype(reset)>(lib.resolve("EetDouble_Reset"));
        setAnswer = reinterpret_cast<decltype(setAnswer)>(lib.resolve("EetDouble_SetAnswer"));
        leaveNull = reinterpret_cast<decltype(leaveNull)>(lib.resolve("EetDouble_LeaveNull"));
        callLog = reinterpret_cast<decltype(callLog)>(lib.resolve("EetDouble_CallLog"));
        delay = reinterpret_cast<decltype(delay)>(lib.resolve("EetDouble_Delay"));
    }
    ~EetDoubleControls() { lib.unload(); } // so that later tests start without it
    QString log() const { return QString::fromUtf8(callLog()); }
};
