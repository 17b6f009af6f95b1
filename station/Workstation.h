#pragma once
// What lives for the whole run of the program: the connection, the working
// table's name, the values the printouts read, and the seams to the desktop.
// One instance, passed explicitly to every operation.
#include "db/Connection.h"
#include "db/SqlTrace.h"
#include "eet/EetLibrary.h"
#include "platform/Prompter.h"
#include "station/Styles.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class Clock;
class HelpViewer;
class ModalRunner;
class ReportViewer;
class RawPrinter;
class ExternalProgram;
class SystemInfo;

inline const QString kApplicationTitle = QStringLiteral("Noclex - ucet");
inline const QString kHelpFile = QStringLiteral("lodgix.hlp");
inline const QString kErrorCaption = QStringLiteral("Hotel - účtování");

// The desktop as the program sees it; tests give their own.
struct Seams {
    Prompter& prompter;
    ModalRunner& modal;
    SystemInfo& systemInfo;
    Clock& clock;
    HelpViewer* helpViewer = nullptr;           // none: help is not available
    ReportViewer* reportViewer = nullptr;       // none: reports are not shown
    RawPrinter* rawPrinter = nullptr;           // none: no receipt printer here
    ExternalProgram* externalProgram = nullptr; // none: no program is started
};

// The establishment's identity texts from lodgix.ini.
struct Identity {
    QString Item0, Item1, Item2, Item3, Item4;
    QString suiEdit7_Text, suiEdit8_Text, suiEdit9_Text;
};

// What the settings files decide for the run.
struct RunSettings {
    QString uctenkova = QStringLiteral("N");
    UiStyle uiStyle = UiStyle::MacOS;
    QString themeFile;
    // The suite's database; only tests name another one.
    QString database = QStringLiteral("hotel");
    // How long connecting and a statement may wait for the server.
    int connectTimeoutSeconds = 5;
    int readTimeoutSeconds = 60;
};

// What the bill being edited was opened as: a charge added to it takes
// these, whichever row of the grid happens to be current.
struct OpenedFrom {
    QString room;
    QVariant guest;     // the guest number; null when no row had one
    QString billNumber; // "" for a room's open charges
    QString modul;      // of the charges as loaded; "" when none were
    int zaloha = 0;
};

// The bill being worked on and the values its printouts read.
struct BillState {
    QString pracTab;
    // The re_zkasy rows the working table was loaded from (their ident), as
    // loaded: saving replaces exactly these, whatever the clerk deleted.
    QList<qint64> loadedIdents;
    // The same rows with every column of re_zkasy as they were loaded (keys
    // in lower case): a save checks that they are still stored so before it
    // replaces them.
    QList<QVariantMap> loadedRows;
    // A save whose answer to COMMIT was lost: what must be read back before
    // anything else is written (empty when nothing is pending).
    QString unknownSaveBill;
    qint64 unknownSaveJournalId = 0;
    // The registration that save recorded ahead, to be sent once it is
    // found stored (0: none).
    qint64 unknownSaveRegistrationId = 0;
    OpenedFrom opened;
    // The charges that the start for one room loaded for that room (in any
    // opening of it during the run): closing hands back exactly these,
    // whatever was opened last.
    QList<qint64> startRoomIdents;
    QString dofTab;
    QString posledniUcet;
    double sumaUctu = 0;
    QString znacka2, znacka3;
};

class Workstation {
public:
    // programDir: the program's directory; programName: the program file's
    // name without directory and extension (its settings file is named so).
    Workstation(QString programDir, QString programName, Seams seams);

    QString ownSettingsPath() const;
    QString lodgixPath() const;

    // Shows an error the program's usual way through oznam: one "OK", the
    // stop icon and the caption "Hotel - účtování".
    void showError(const QString& text);
    // The look-and-feel style the message dialogs show from now on.
    void setStyle(UiStyle style);

    const QString programDir;
    const QString programName;
    Seams seams;

    SqlTrace trace{QStringLiteral("monitor.sql")};
    Connection mshotel{QStringLiteral("mshotel"), &trace};
    EetLibrary eetLib;

    RunSettings settings;
    Identity identity;
    BillState bill;

    MessageDialog oznam;
    MessageDialog kartou;
};
