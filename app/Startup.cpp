/*
 * Free functions that prepare a run before the main window first shows: the application font, the
 * fiscal library, the working-table name and its server lock, the connection settings merged from
 * two profile files, the connection itself, and the identity texts. assignWorkTableName() must run
 * before connect(), because takeWorkTableName() splits the name it left into a stem and two
 * seconds digits. readConnectionSettings() produces what connect() opens.
 */
#include "app/Startup.h"

#include "app/WorkTableName.h"
#include "core/ProfileFile.h"
#include "db/NamedLock.h"
#include "platform/SystemInfo.h"
#include "station/Workstation.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

QFont programFont() {
    return QFont(QStringLiteral("DejaVu Sans"), 8);
}

void bindEetLibrary(Workstation& ws) {
    ws.eetLib.load(ws.programDir);
}

void assignWorkTableName(Workstation& ws, const QTime& now) {
    // The stem comes from the computer name and the suffix from the seconds of now; seconds 7 give
    // the stem followed by "07".
    ws.bill.pracTab = workTableName(workTableStem(ws.seams.systemInfo.computerName()), now.second());
    ws.bill.dofTab = ws.bill.pracTab + QStringLiteral("_dof");
}

ConnectionSettings readConnectionSettings(Workstation& ws) {
    ConnectionSettings s;
    // The program's own file supplies the first values; the second profile file, when present,
    // overrides each one and falls back to what the own file gave.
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
        // This fallback is 3306, not s.port, so whenever the second file exists and has no port,
        // the own file's port is dropped.
        s.port = lodgix.readInteger(section, QStringLiteral("Port"), 3306); // not the own file's port
        ws.settings.uctenkova =
            lodgix.readString(QStringLiteral("Tisk"), QStringLiteral("Uctenkova"), QStringLiteral("N"));
    }
    // A port of 0 or 70000, from either file, becomes 3306.
    if (s.port < 1 || s.port > 65535)
        s.port = 3306; // the trace's connect line shows the port really used
    // The database name and both timeouts come from the workstation's settings, never from the
    // profile files.
    s.database = ws.settings.database;
    s.connectTimeoutSeconds = ws.settings.connectTimeoutSeconds;
    s.readTimeoutSeconds = ws.settings.readTimeoutSeconds;
    return s;
}

QString workTableLockName(const QString& database, const QString& table) {
    return database + u'.' + table;
}

namespace {

// Takes the first free working-table name from the seconds value on.
bool takeWorkTableName(Workstation& ws) {
    // Relies on the name ending in the two seconds digits that workTableName() writes: for seconds
    // 42 the loop tries 42..59, then wraps through 00..41, so each of the 60 names is tried once.
    const QString stem = ws.bill.pracTab.chopped(2);
    const int seconds = ws.bill.pracTab.right(2).toInt();
    for (int i = 0; i < 60; ++i) {
        const QString name = workTableName(stem, seconds + i);
        // The first lock taken wins and is held for the run; names whose lock another run holds
        // are skipped.
        if (namedlock::tryTake(ws.mshotel, workTableLockName(ws.settings.database, name))) {
            ws.bill.pracTab = name;
            ws.bill.dofTab = name + QStringLiteral("_dof");
            return true;
        }
    }
    return false;
}

QString failureLine(ConnectFailure failure) {
    switch (failure) {
    case ConnectFailure::Unreachable:
        return QStringLiteral("Databázový server není dostupný");
    case ConnectFailure::Login:
        return QStringLiteral("Chybné jméno nebo heslo k databázi");
    case ConnectFailure::NoDatabase:
        return QStringLiteral("Databáze hotel na serveru neexistuje");
    case ConnectFailure::NoRights:
        return QStringLiteral("Uživatel nemá práva k databázi hotel");
    // None and Other both fall through to the generic line below.
    case ConnectFailure::None:
    case ConnectFailure::Other:
        break;
    }
    return QStringLiteral("Připojení selhalo");
}

} // namespace

ConnectOutcome connect(Workstation& ws, const ConnectionSettings& settings) {
    ConnectOutcome outcome;
    QString error;
    ConnectFailure failure = ConnectFailure::None;
    if (!ws.mshotel.open(settings, &error, &failure)) {
        outcome.result = ConnectResult::ServerUnreachable;
        // The reason joins the Czech description of the failure kind with the server's own error
        // text.
        outcome.reason = failureLine(failure) + QStringLiteral(": ") + error;
        return outcome;
    }
    // Two computers whose names start alike, or two users of one terminal
    // server, would otherwise drop each other's working table.
    if (!takeWorkTableName(ws)) {
        // The reason stays empty here, and the open connection is not closed.
        outcome.result = ConnectResult::NoFreeWorkTableName;
        return outcome;
    }
    // A restarted server has forgotten the lock: take this run's name again
    // (a run that started in between may have it; then the working table's
    // name stays and the next opening re-creates the table anyway).
    ws.mshotel.setReconnectHook(
        [&ws] { namedlock::tryTake(ws.mshotel, workTableLockName(ws.settings.database, ws.bill.pracTab)); });
    return outcome;
}

void readIdentityAndLook(Workstation& ws) {
    // Reset first, so that a missing file leaves empty identity texts rather than those of an
    // earlier call.
    ws.identity = Identity();
    const ProfileFile lodgix(ws.lodgixPath());
    if (!lodgix.exists())
        return;
    const QString form = QStringLiteral("TForm1");
    ws.settings.themeFile = lodgix.readString(form, QStringLiteral("suiFileTheme1_ThemeFile"), QString());
    // A relative theme path is resolved against the program directory; an empty one stays empty.
    if (!ws.settings.themeFile.isEmpty() && QFileInfo(ws.settings.themeFile).isRelative())
        ws.settings.themeFile = QDir(ws.programDir).filePath(ws.settings.themeFile);
    // When the key is absent, the style setting defaults to "MacOs".
    ws.setStyle(styleFromSetting(
        lodgix.readString(form, QStringLiteral("suiThemeManager1_UIStyle"), QStringLiteral("MacOs"))));
    const QString memo = QStringLiteral("TForm3.suiMemo3_Lines");
    ws.identity.Item0 = lodgix.readString(memo, QStringLiteral("Item0"), QString());
    ws.identity.Item1 = lodgix.readString(memo, QStringLiteral("Item1"), QString());
    ws.identity.Item2 = lodgix.readString(memo, QStringLiteral("Item2"), QString());
    ws.identity.Item3 = lodgix.readString(memo, QStringLiteral("Item3"), QString());
    ws.identity.Item4 = lodgix.readString(memo, QStringLiteral("Item4"), QString());
    const QString form3 = QStringLiteral("TForm3");
    ws.identity.suiEdit7_Text = lodgix.readString(form3, QStringLiteral("suiEdit7_Text"), QString());
    ws.identity.suiEdit8_Text = lodgix.readString(form3, QStringLiteral("suiEdit8_Text"), QString());
    ws.identity.suiEdit9_Text = lodgix.readString(form3, QStringLiteral("suiEdit9_Text"), QString());
}

} // namespace startup
