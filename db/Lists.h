#pragma once
// The list of bills of a period: every charge of the bills dated in it,
// all or only those paid in cash or by card.
#include <QDate>
#include <QList>
#include <QVariantMap>

class Connection;

namespace lists {

enum class Payment { All, Cash, Card };
QList<QVariantMap> billsOfPeriod(Connection& db, const QDate& from, const QDate& to, Payment payment);

} // namespace lists
