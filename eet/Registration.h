#pragma once
// Registering a saved bill's sale with the fiscal service and sending again
// what found no answer: the sums, the sending through the library, and the
// codes stored in eet, on the bill's charges and on its journal row.
#include "eet/EetLibrary.h"

#include <functional>

class Workstation;
namespace registrations {
struct Stored;
}

namespace fiscal {

// How a sale reaches the library: directly, or (from a window) on a worker
// thread while the window repaints.
using Sender = std::function<EetReply(const EetSettings&, const EetSale&)>;
Sender directSender(Workstation& ws);

// Registers the bill's rows that have not been through registration yet.
// The registration's rows are written in one transaction; when that fails,
// the codes the service returned go to odesli.log and the error is raised.
void dopln_eet(Workstation& ws, const QString& billNumber, const Sender& send);

// Registrations that found no FIK.
int eet_neodeslane(Workstation& ws);
// Sends every unsent registration again; returns how many got a FIK.
int eet_odeslat_vse(Workstation& ws, const Sender& send);
// Sends one stored registration again, with the sale as it was registered
// (its amounts, date, till and premises), so its codes come out the same.
// Returns the FIK the service gave ("" when none again).
QString dopln_eet_znova(Workstation& ws, const registrations::Stored& registration, const Sender& send);

} // namespace fiscal
