/*
 * Runs a window's handler and turns any exception it throws into a stop message with one OK
 * button, in the current UI style, so the window carries on. The return value tells the caller
 * whether the work finished.
 */
#include "station/ErrorGuard.h"

#include "db/DbError.h"
#include "station/Workstation.h"

namespace guard {

namespace {

void show(Workstation& ws, const QString& text) {
    Message m;
    m.buttons = {{QStringLiteral("OK"), 1}};
    m.icon = MessageIcon::Stop;
    m.caption = kErrorCaption;
    m.text = text;
    m.style = styleName(ws.settings.uiStyle);
    ws.seams.prompter.showMessage(m);
}

} // namespace

bool run(Workstation& ws, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const DbError& e) {
        // A database error gets one of two Czech headings, depending on whether the connection was
        // lost, with the server's message on the next line.
        show(ws, (e.connectionLost() ? QStringLiteral("Spojení s databází bylo přerušeno:\n")
                                     : QStringLiteral("Chyba při práci s databází:\n")) +
                     e.message());
    } catch (const InputError& e) {
        show(ws, e.text());
    } catch (const std::exception& e) {
        show(ws, QStringLiteral("Neočekávaná chyba programu:\n") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // This catches exceptions of any other type too, so nothing thrown by fn leaves run.
        show(ws, QStringLiteral("Neočekávaná chyba programu."));
    }
    return false;
}

} // namespace guard
