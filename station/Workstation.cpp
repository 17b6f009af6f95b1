/*
 * Sets up the workstation's run-long parts: the settings file paths built from the program's
 * directory, and the two message dialogs oznam and kartou. The dialogs are created with their
 * caption and buttons, and are restyled together whenever the UI style changes.
 */
#include "station/Workstation.h"

#include <QDir>

namespace {

Message oznamAtStart() {
    Message m;
    m.caption = QStringLiteral("Vyúčtování");
    m.buttons = {{QStringLiteral("OK"), 1}};
    return m;
}

// The first button answers 1 and the second answers 2.
Message kartouAtStart() {
    Message m;
    m.caption = QStringLiteral("Typ platby");
    m.buttons = {{QStringLiteral("hotově"), 1}, {QStringLiteral("kartou"), 2}};
    m.icon = MessageIcon::Question;
    return m;
}

} // namespace

Workstation::Workstation(QString dir, QString name, Seams s)
    : programDir(std::move(dir)), programName(std::move(name)), seams(s), oznam(s.prompter, oznamAtStart()),
      kartou(s.prompter, kartouAtStart()) {
    // Seams holds references, so this points the trace at the desktop's clock object, which must
    // outlive the workstation.
    trace.setClock(&seams.clock);
    // This runs after both dialogs are built, because it restyles them; at this point settings
    // still holds the default MacOS.
    setStyle(settings.uiStyle);
}

QString Workstation::ownSettingsPath() const {
    // For example, programDir "C:/prog" and programName "ucet" give "C:/prog/ucet.INI".
    return QDir(programDir).filePath(programName + QStringLiteral(".INI"));
}

QString Workstation::lodgixPath() const {
    return QDir(programDir).filePath(QStringLiteral("lodgix.ini"));
}

void Workstation::showError(const QString& text) {
    oznam.ask(MessageIcon::Stop, kErrorCaption, text, {{QStringLiteral("OK"), 1}});
}

void Workstation::setStyle(UiStyle style) {
    settings.uiStyle = style;
    oznam.setStyle(styleName(style));
    kartou.setStyle(styleName(style));
}
