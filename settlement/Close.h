#pragma once
// Leaving the module: the working table goes, and a start for one room
// hands the saved bill's number back (hotovy.uce) or takes back the room's
// charges it loaded and did not settle.
#include <QString>

class Workstation;

namespace settlement {

// The working table and the invoice scratch table of this workstation.
void dropWorkTable(Workstation& ws);

enum class HandBack { FileWritten, ChargesRemoved, Nothing };
// For a start for one room: when the room has no open charges left and a
// bill was saved, hotovy.uce (Windows-1250, CR LF) gets its document number;
// otherwise the room's open charges that the openings of that room loaded
// are removed, whatever was opened last; never any other room's charges.
HandBack handBack(Workstation& ws, const QString& room);

// Disconnects and releases the fiscal library.
void disconnect(Workstation& ws);

} // namespace settlement
