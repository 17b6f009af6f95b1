/*
 * Ends a workstation's bill session: the working table and any leftover invoice scratch table are
 * dropped, the room's outcome is handed back, and the database connection and fiscal library are
 * released.
 */
#include "settlement/Close.h"

#include "core/Cp1250.h"
#include "db/DbError.h"
#include "db/Journal.h"
#include "db/WorkTable.h"
#include "station/Workstation.h"

#include <QDir>
#include <QFile>

namespace settlement {

void dropWorkTable(Workstation& ws) {
    worktable::drop(ws.mshotel, ws.bill.pracTab);
    // A transfer cut off by a lost connection could not drop its scratch
    // table; nothing of this workstation outlives it.
    if (!ws.bill.dofTab.isEmpty())
        worktable::drop(ws.mshotel, ws.bill.dofTab);
}

HandBack handBack(Workstation& ws, const QString& room) {
    if (journal::openChargesOf(ws.mshotel, room) == 0) {
        if (ws.bill.posledniUcet.isEmpty())
            return HandBack::Nothing;
        const QString path = QDir(ws.programDir).filePath(QStringLiteral("hotovy.uce"));
        QFile f(path);
        // A failure to open, write or flush raises an InputError naming the file's native path;
        // Truncate leaves the file holding only this one number and its CR LF.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(cp1250::encode(ws.bill.posledniUcet) + "\r\n") < 0 || !f.flush())
            throw InputError(QStringLiteral("Soubor ") + QDir::toNativeSeparators(path) +
                             QStringLiteral(" nelze zapsat: ") + f.errorString());
        return HandBack::FileWritten;
    }
    journal::deleteOpenCharges(ws.mshotel, room, ws.bill.startRoomIdents);
    return HandBack::ChargesRemoved;
}

void disconnect(Workstation& ws) {
    ws.mshotel.close();
    ws.eetLib.unload();
}

} // namespace settlement
