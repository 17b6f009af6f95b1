#pragma once
// Production prompter: real modal Qt dialogs over the window the clerk works
// in (see DialogParent.h), in front,
// showing plain text and never growing beyond the screen.
#include "platform/Prompter.h"

class QtPrompter : public Prompter {
public:
    int showMessage(const Message& message) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initialText) override;
};
