// Databases for benchmarks: built fresh in a private temporary folder, removed at exit.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

#include <functional>

namespace sv::bench {

// A new main database with the demo restaurant, at a new path.
QString freshDemoDatabase(const QString& name);
// A new settings database.
QString freshSettingsDatabase(const QString& name);
fb::Credentials credentials();

// A demo database filled once per name for the whole run: later calls return the same path.
// `fill` runs in one transaction, committed after it.
QString databaseOnce(const QString& name, const std::function<void(fb::Transaction&)>& fill);

// That many closed checks over a year around 2026-06-01, which holds a busy day's 300 checks:
// a restaurant's day does not grow with its history. Every twentieth is paid by card, every
// fiftieth cancelled.
QString yearOfClosedChecks(int checks);

}  // namespace sv::bench
