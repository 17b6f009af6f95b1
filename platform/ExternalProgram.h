#pragma once
// Starting another program of the suite and waiting for it: the program
// file and its command-line arguments as one text (never through a shell),
// window shown or hidden. The caller's window keeps painting meanwhile.
#include <QString>

class ExternalProgram {
public:
    virtual ~ExternalProgram() = default;
    // Runs the program and returns when it has ended; false with the reason
    // when it could not be started. Its exit code is not looked at.
    virtual bool run(const QString& program, const QString& arguments, bool hidden, QString* error) = 0;
};

class QtExternalProgram : public ExternalProgram {
public:
    bool run(const QString& program, const QString& arguments, bool hidden, QString* error) override;
};

// A program's file name on this platform ("bonprint" → "bonprint.exe" on
// Windows).
QString executableName(const QString& base);
