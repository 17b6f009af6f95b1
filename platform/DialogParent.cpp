/*
 * Picks the window a dialog opens over, and raises and activates a dialog one event-loop turn
 * after it starts, if it is still shown by then.
 */
#include "platform/DialogParent.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

namespace dialogparent {

QWidget* visibleParent() {
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget* any = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::SplashScreen)
            continue;
        // The first visible main window wins outright; otherwise the first other visible top-level
        // window is kept, with popups, tooltips and splash screens skipped.
        if (qobject_cast<QMainWindow*>(w))
            return w;
        any = any ? any : w;
    }
    return any;
}

void bringToFrontWhenShown(QWidget& dialog) {
    // The zero-delay timer fires only once exec's loop runs, and because it is tied to the dialog
    // it is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (!dialog.isVisible())
            return;
        dialog.raise();
        dialog.activateWindow();
    });
}

} // namespace dialogparent
