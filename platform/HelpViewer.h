#pragma once
// The help system: shows a topic of a help file when the platform has a
// viewer for it.
#include <QString>

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // False when the file or a viewer for it is not available.
    virtual bool showTopic(const QString& helpFile, const QString& topic) = 0;
};

// Opens the suite's WinHelp files with the Windows help viewer where one is
// installed; elsewhere there is none.
class SystemHelpViewer : public HelpViewer {
public:
    bool showTopic(const QString& helpFile, const QString& topic) override;
};
