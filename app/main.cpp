// Program entry of the room-billing module.
#include "app/Forms.h"
#include "app/Startup.h"
#include "app/sport.h"
#include "platform/Clock.h"
#include "platform/ExternalProgram.h"
#include "station/Workstation.h"
#if defined(NOCLEX_HAVE_CUPS)
#include "platform/CupsRawPrinter.h"
#endif
#include "platform/HelpViewer.h"
#include "platform/ModalRunner.h"
#include "platform/QtPrompter.h"
#include "platform/ReportViewer.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(kApplicationTitle);
    QApplication::setFont(startup::programFont());
    const QStringList args = QCoreApplication::arguments();
    const StartArgument argument = StartArgument::parse(args.size() > 1 ? args.at(1) : QString());

    HostSystemInfo systemInfo;
    QtPrompter prompter;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A second copy only brings the first to the front; it never touches
    // the database.
    SingleInstance single(program.fileName().toUpper(),
                          systemInfo.userName().value_or(QStringLiteral("(Unknown)")));
    switch (single.acquire()) {
    case SingleInstance::Result::AnotherCopy:
        return 0;
    case SingleInstance::Result::LockFailed: {
        Message m;
        m.buttons = {{QStringLiteral("OK"), 1}};
        m.icon = MessageIcon::Warning;
        m.caption = kErrorCaption;
        m.text = QStringLiteral("Nelze ověřit, zda program už neběží (zámek ") +
                 QDir::toNativeSeparators(single.lockPath()) +
                 QStringLiteral(" nelze vytvořit). Program se přesto spustí.");
        prompter.showMessage(m);
        break;
    }
    case SingleInstance::Result::Acquired:
        break;
    }

    QtModalRunner modal;
    SystemClock clock;
    SystemHelpViewer help;
    QtReportViewer reports;
    QtExternalProgram programs;
#if defined(NOCLEX_HAVE_CUPS)
    CupsRawPrinter receiptPrinters;
    RawPrinter* rawPrinter = &receiptPrinters;
#else
    RawPrinter* rawPrinter = nullptr; // the pass-through escape is yet to come on Windows
#endif
    Workstation ws(QCoreApplication::applicationDirPath(), program.completeBaseName(),
                   Seams{prompter, modal, systemInfo, clock, &help, &reports, rawPrinter, &programs});
    std::unique_ptr<Forms> forms;
    // A later copy may knock while the splash window still waits; the main
    // window comes to the front when it is first shown anyway.
    QObject::connect(&single, &SingleInstance::activationRequested, [&forms] {
        if (forms && forms->main().isVisible())
            forms->main().bringToFront();
    });
    forms = std::make_unique<Forms>(ws, argument);
    if (forms->main().terminateRequested())
        return 1;
    forms->main().show();
    return app.exec();
}
