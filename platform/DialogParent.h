#pragma once
// The window a box or dialog of the program belongs over. After a dialog of
// its own has closed, no window need be active (the window system decides
// whether the main window becomes active again; on a screen without a
// window manager none does), and a box without a parent may open anywhere,
// behind the main window too. So: the active window when it is visible,
// else the visible modal dialog, else the visible main window.
class QWidget;

namespace dialogparent {

QWidget* visibleParent();

// Brings a box or dialog that is being shown to the front and gives it the
// keyboard, once its event loop runs.
void bringToFrontWhenShown(QWidget& dialog);

} // namespace dialogparent
