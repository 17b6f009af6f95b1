#include "app/Startup.h"

#include "app/WorkTableName.h"
#include "app/Workstation.h"
#include "db/NamedLock.h"
#include "platform/ProfileFile.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

void bindEetLibrary(Workstation& ws) {
    ws.eetLib.load(ws.programDir);
}

void assignWorkTableName(Workstation& ws, const QTime& now) {
    ws.pracTab = workTableName(workTableStem(ws.systemInfo.computerName()), now.second());
    ws.dofTab = ws.pracTab + QStringLiteral("_dof");
}

ConnectionSettings readConnectionSettings(Workstation& ws) {
    ConnectionSettings s;
    const ProfileFile own(ws.ownSettingsPath());
    const QString mysql = QStringLiteral("MySQL");
    s.host = own.readString(mysql, QStringLiteral("IP"), QStringLiteral("localhost"));
    s.user = own.readString(mysql, QStringLiteral("User"), QStringLiteral("root"));
    s.password = own.readString(mysql, QStringLiteral("Password"), QString());
    s.port = own.readInteger(mysql, QStringLiteral("Port"), 3306);

    const ProfileFile lodgix(ws.lodgixPath());
    if (lodgix.exists()) {
        const QString section = QStringLiteral("MySql");
        s.host = lodgix.readString(section, QStringLiteral("IP"), s.host);
        s.password = lodgix.readString(section, QStringLiteral("Password"), s.password);
        s.user = lodgix.readString(section, QStringLiteral("User"), s.user);
        s.port = lodgix.readInteger(section, QStringLiteral("Port"), 3306); // not the own file's port
        ws.uctenkova =
            lodgix.readString(QStringLiteral("Tisk"), QStringLiteral("Uctenkova"), QStringLiteral("N"));
    }
    return s;
}

QString workTableLockName(const QString& table) {
    return QStringLiteral("hotel.") + table;
}

ConnectResult connect(Workstation& ws, const ConnectionSettings& settings) {
    if (!ws.mshotel.open(settings, nullptr))
        return ConnectResult::ServerUnreachable;
    // Two computers whose names start alike, or two users of one terminal
    // server, would otherwise drop each other's working table.
    const QString stem = ws.pracTab.chopped(2);
    const int seconds = ws.pracTab.right(2).toInt();
    for (int i = 0; i < 60; ++i) {
        const QString name = workTableName(stem, seconds + i);
        if (namedlock::tryTake(ws.mshotel, workTableLockName(name))) {
            ws.pracTab = name;
            ws.dofTab = name + QStringLiteral("_dof");
            return ConnectResult::Connected;
        }
    }
    return ConnectResult::NoFreeWorkTableName;
}

void readIdentityAndLook(Workstation& ws) {
    for (QString* t : {&ws.Item0, &ws.Item1, &ws.Item2, &ws.Item3, &ws.Item4, &ws.suiEdit7_Text,
                       &ws.suiEdit8_Text, &ws.suiEdit9_Text})
        t->clear();
    const ProfileFile lodgix(ws.lodgixPath());
    if (!lodgix.exists())
        return;
    const QString form = QStringLiteral("TForm1");
    ws.themeFile = lodgix.readString(form, QStringLiteral("suiFileTheme1_ThemeFile"), QString());
    if (!ws.themeFile.isEmpty() && QFileInfo(ws.themeFile).isRelative())
        ws.themeFile = QDir(ws.programDir).filePath(ws.themeFile);
    ws.uiStyle = styleFromSetting(
        lodgix.readString(form, QStringLiteral("suiThemeManager1_UIStyle"), QStringLiteral("MacOs")));
    const QString memo = QStringLiteral("TForm3.suiMemo3_Lines");
    ws.Item0 = lodgix.readString(memo, QStringLiteral("Item0"), QString());
    ws.Item1 = lodgix.readString(memo, QStringLiteral("Item1"), QString());
    ws.Item2 = lodgix.readString(memo, QStringLiteral("Item2"), QString());
    ws.Item3 = lodgix.readString(memo, QStringLiteral("Item3"), QString());
    ws.Item4 = lodgix.readString(memo, QStringLiteral("Item4"), QString());
    const QString form3 = QStringLiteral("TForm3");
    ws.suiEdit7_Text = lodgix.readString(form3, QStringLiteral("suiEdit7_Text"), QString());
    ws.suiEdit8_Text = lodgix.readString(form3, QStringLiteral("suiEdit8_Text"), QString());
    ws.suiEdit9_Text = lodgix.readString(form3, QStringLiteral("suiEdit9_Text"), QString());
}

} // namespace startup
