/*
 * The constructor puts the main window into its waiting state and the destructor takes it out,
 * undoing the look's steps in reverse order. The busy flag and the central widget's enabled state
 * go back to what they were, not to fixed values, so a scope opened inside another leaves the
 * outer wait in force.
 */
#include "app/BusyScope.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

BusyScope::BusyScope(QMainWindow& window, bool& busy, BusyLook look)
    : window_(window), busy_(busy), look_(std::move(look)), wasBusy_(busy),
      wasEnabled_(window.centralWidget()->isEnabled()) {
    busy_ = true;
    window_.centralWidget()->setEnabled(false);
    if (look_.waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!look_.status.isEmpty())
        window_.statusBar()->showMessage(look_.status);
    if (look_.minimised)
        window_.showMinimized();
}

BusyScope::~BusyScope() {
    if (look_.minimised)
        window_.showNormal();
    if (!look_.status.isEmpty())
        window_.statusBar()->clearMessage();
    if (look_.waitCursor)
        QApplication::restoreOverrideCursor();
    window_.centralWidget()->setEnabled(wasEnabled_);
    busy_ = wasBusy_;
}
