/*
 * Keeps what the run shares: settings paths come from the program directory, and the dialogs oznam
 * and kartou start with their own captions and buttons; oznam is reused for errors.
 */
#include "app/Workstation.h"

#include <QDir>

namespace {

Message oznamAtStart() {
    Message m;
    m.caption = QStringLiteral("Vyúčtování");
    m.buttons = {{QStringLiteral("OK"), 1}};
    return m;
}

Message kartouAtStart() {
    Message m;
    m.caption = QStringLiteral("Typ platby");
    m.buttons = {{QStringLiteral("hotově"), 1}, {QStringLiteral("kartou"), 2}};
    m.icon = MessageIcon::Question;
    return m;
}

} // namespace

Workstation::Workstation(QString dir, QString name, Prompter& p, SystemInfo& info)
    : programDir(std::move(dir)), programName(std::move(name)), prompter(p), systemInfo(info),
      oznam(p, oznamAtStart()), kartou(p, kartouAtStart()) {}

QString Workstation::ownSettingsPath() const {
    return QDir(programDir).filePath(programName + QStringLiteral(".INI"));
}

QString Workstation::lodgixPath() const {
    return QDir(programDir).filePath(QStringLiteral("lodgix.ini"));
}

// Every field of oznam's shared message is set anew, as earlier uses may have changed its buttons
// or icon; the style follows uiStyle at the time of the call.
void Workstation::showError(const QString& text) {
    Message& m = oznam.message();
    m.buttons = {{QStringLiteral("OK"), 1}};
    m.icon = MessageIcon::Stop;
    m.caption = kErrorCaption;
    m.text = text;
    m.style = styleName(uiStyle);
    oznam.show();
}
