// Upper and lower case by Turkish rules: the dotted and dotless i are two letters (i/İ, ı/I).
// QString::toUpper() would turn "i" into "I".
#pragma once

#include <QString>

namespace sv::text {

QString turkishUpper(const QString& text);
QString turkishLower(const QString& text);

}  // namespace sv::text
