#pragma once
// The program's command-line argument, read once at start: none (the
// splash window shows), "H" (the list of open rooms folds to its caption),
// or a room number (that room is opened at start and handed back to the
// reception at closing).
#include <QString>

struct StartArgument {
    enum class Kind { None, Hidden, Room };

    Kind kind = Kind::None;
    QString room; // for Kind::Room

    static StartArgument parse(const QString& argument) {
        if (argument.isEmpty())
            return {};
        if (argument == QStringLiteral("H"))
            return {Kind::Hidden, {}};
        return {Kind::Room, argument};
    }
    bool isRoom() const { return kind == Kind::Room; }
};
