#pragma once
// The receipt printer as the program sees it: the installed printers in the
// system's order, and a job of raw bytes (the printer's own command language)
// on one of them. On Linux the printers are the CUPS destinations and a job
// is a raw CUPS job; tests put a capturing printer in its place.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // The installed printers' names, in the system's order.
    virtual QStringList printers() = 0;
    // One job on the printer at this position (from 0): the blocks' bytes in
    // order, as one stream. False with the reason in *error when it could not
    // be printed.
    virtual bool print(int index, const QList<QByteArray>& blocks, QString* error) = 0;
};
