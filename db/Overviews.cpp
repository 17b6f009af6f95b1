#include "db/Overviews.h"

#include "db/Connection.h"

#include <QSqlQueryModel>

namespace overviews {

QString billsStatement() {
    return QStringLiteral(
        "select pokoj, cislouctu, sum(celkem) as celkem, datumuctu, cfakt, "
        "if(sum(if(ico<>\"\",1,0)) <> 0,\"F\",\"\") as iico, "
        "if(sum(if(poradovec<>0,1,0))<>0,\"F\",\"\") as uzfa, cisloz from re_zkasy "
        "where cislouctu is not null and cislouctu <> \"\" group by pokoj, \r\n"
        "cisloz,cast(cislouctu as unsigned),datumuctu order by datumuctu,cast(cislouctu as unsigned)");
}

QString openChargesStatement() {
    return QStringLiteral("select pokoj, sum(celkem) as korun, count(pokoj) as polozek, "
                          "if(sum(if(ico<>\"\",1,0)) <> 0,\"F\",\"\") as iico from re_zkasy "
                          "where cislouctu is null or cislouctu = \"\" group by pokoj");
}

int open(Connection& db, QSqlQueryModel& model, const QString& statement) {
    model.setQuery(db.select(statement));
    while (model.canFetchMore())
        model.fetchMore();
    return model.rowCount() - 1;
}

} // namespace overviews
