// The regional settings of this workstation: decimal and grouping separators for every number the
// program shows or reads.
#pragma once

#include <QLocale>

namespace sv::text {

// The system's locale (QLocale()) when it is Turkish, else Turkish (the program's language),
// unless a test has put another one in its place.
QLocale workstationLocale();

// Replaces the workstation locale for the rest of the run (tests); resetWorkstationLocale() returns
// to the system's.
void setWorkstationLocale(const QLocale& locale);
void resetWorkstationLocale();

}  // namespace sv::text
