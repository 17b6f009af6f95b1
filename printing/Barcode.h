#pragma once
// The bill's barcode: the digits made of carkod and their picture
// (Interleaved 2 of 5, check digit added, narrow module 2 pixels, 50 high).
#include <QImage>
#include <QString>
#include <optional>

namespace barcode {

// The 14 digits carkod stands for; nothing when it is longer than 10
// characters or not a whole number from 0 to 2147483647.
std::optional<QString> prev_ckt(const QString& carkod);

// The barcode of those digits, 50 pixels high (zint draws wide bars three
// modules wide, so the picture is wider than the old 250 pixels).
QImage picture(const QString& digits);

} // namespace barcode
