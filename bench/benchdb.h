// Databases for benchmarks: built fresh in a private temporary folder, removed at exit.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

namespace sv::bench {

// A new main database with the demo restaurant, at a new path.
QString freshDemoDatabase(const QString& name);
// A new settings database.
QString freshSettingsDatabase(const QString& name);
fb::Credentials credentials();

}  // namespace sv::bench
