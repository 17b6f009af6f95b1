#pragma once
// A receipt printer for tests: printers of the test's choosing, and every
// job's bytes kept with the printer it went to.
#include "platform/RawPrinter.h"

#include <QPair>

class CapturingPrinter : public RawPrinter {
public:
    QStringList installed{QStringLiteral("Pokladna"), QStringLiteral("Recepce")};
    QList<QPair<int, QByteArray>> jobs;

    QStringList printers() override { return installed; }
    bool print(int index, const QList<QByteArray>& blocks, QString* error) override {
        if (index < 0 || index >= installed.size()) {
            *error = QStringLiteral("no such printer");
            return false;
        }
        QByteArray all;
        for (const QByteArray& b : blocks)
            all += b;
        jobs.append({index, all});
        return true;
    }
};
