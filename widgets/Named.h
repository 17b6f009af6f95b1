#pragma once
// Gives a control its object name (the name the suite knows it by) as it is
// made: named(new QLabel(parent), "Label2").
#include <QLatin1String>

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
