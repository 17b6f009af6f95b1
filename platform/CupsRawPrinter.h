#pragma once
// The receipt printer through CUPS (Linux).
//
// The printer list is the installed CUPS destinations, in the order the CUPS
// library gives them: sorted by name, without regard to case. Instances of
// a destination (user option sets from lpoptions) and printers that CUPS has
// only seen on the network, without a queue set up for them, are left out:
// a stored position must not move with what happens to be on the network.
//
// A job is one raw job (application/vnd.cups-raw): the printer receives the
// blocks' bytes exactly, one after the other, with no filter in between. A
// job without any byte is refused before CUPS is asked.
//
// The server is the one the CUPS library chooses: CUPS_SERVER when it is
// set (a host[:port] or the path of the scheduler's socket file), otherwise
// client.conf, otherwise the local scheduler. It is looked up again on every
// call, so a change of CUPS_SERVER takes effect on the next call.
#include "platform/RawPrinter.h"

class CupsRawPrinter : public RawPrinter {
public:
    // jobTitle names the jobs in the printer's queue.
    explicit CupsRawPrinter(QString jobTitle = QStringLiteral("Účtenka"));

    QStringList printers() override;
    bool print(int index, const QList<QByteArray>& blocks, QString* error) override;

private:
    QString jobTitle_;
};
