#pragma once
// What lives for the whole run of the program: the connection, the working
// table's name, the values the printouts read, and the seams to the desktop.
// One instance, passed explicitly to every operation.
#include "app/Styles.h"
#include "db/Connection.h"
#include "db/SqlTrace.h"
#include "eet/EetLibrary.h"
#include "platform/Prompter.h"

#include <QString>

class HelpViewer;
class SystemInfo;

inline const QString kApplicationTitle = QStringLiteral("Noclex - ucet");
inline const QString kHelpFile = QStringLiteral("lodgix.hlp");
inline const QString kErrorCaption = QStringLiteral("Hotel - účtování");

class Workstation {
public:
    // programDir: the program's directory; programName: the program file's
    // name without directory and extension (its settings file is named so).
    Workstation(QString programDir, QString programName, Prompter& prompter, SystemInfo& systemInfo);

    QString ownSettingsPath() const;
    QString lodgixPath() const;

    // Shows an error the program's usual way through oznam: one "OK", the
    // stop icon and the caption "Hotel - účtování".
    void showError(const QString& text);

    const QString programDir;
    const QString programName;
    Prompter& prompter;
    SystemInfo& systemInfo;
    HelpViewer* helpViewer = nullptr; // none: help is not available

    SqlTrace trace{QStringLiteral("monitor.sql")};
    Connection mshotel{QStringLiteral("mshotel"), &trace};
    EetLibrary eetLib;

    QString pracTab;
    QString dofTab;
    QString posledniUcet;
    QString uctenkova = QStringLiteral("N");

    // The establishment's identity texts from lodgix.ini.
    QString Item0, Item1, Item2, Item3, Item4;
    QString suiEdit7_Text, suiEdit8_Text, suiEdit9_Text;

    UiStyle uiStyle = UiStyle::MacOS;
    QString themeFile;

    // Values of the printouts.
    double sumaUctu = 0;
    QString znacka2, znacka3;

    // Resting formats of the whole program.
    QChar decimalSeparator = u'.';
    QString shortDateFormat = QStringLiteral("dd.mm.yyyy");

    MessageDialog oznam;
    MessageDialog kartou;
};
