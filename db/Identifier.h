#pragma once
// Table names the program makes up itself go into SQL text unquoted, so they
// are checked first: letters, digits and "_", and not digits alone.
#include <QString>

bool isSafeTableName(const QString& name);
// Returns the name, or throws DbError when it is not a safe table name.
const QString& checkedTableName(const QString& name);
