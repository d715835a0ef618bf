/*
 * Sets up a test workstation in its own temporary folder: a fresh settings copy and, unless one is
 * given, a fresh main database copy, both opened through one data module.
 */
#include "workstation.h"

namespace sv::test {

Workstation::Workstation(const QString& mainDb, Fixture fixture)
{
    // A given mainDb is shared as it is, not copied, while the settings database is always a fresh
    // copy of this workstation's own.
    mainDb_ = mainDb.isEmpty() ? freshMainDatabase(dir_.path(), fixture) : mainDb;
    const QString settings = freshSettingsDatabase(dir_.path());
    dm_ = std::make_unique<data::Tdm>(credentials());
    dm_->setProgramFolder(dir_.path());
    dm_->openSettings(settings);
    // T_Dokunmatik is opened before connecting to the main database, so setDokunmatik can edit it
    // later.
    dm_->T_Dokunmatik->open();
    dm_->connectMain(mainDb_);
}

namespace {
void setAndStore(data::Tdm& dm, ds::Dataset* ds, const char* column, const QVariant& value)
{
    // Each change is posted and the settings committed at once, so the value is stored before the
    // next step reads it.
    ds->edit();
    ds->field(QLatin1String(column)).setValue(value);
    ds->post();
    dm.commitSettings();
}
}  // namespace

void Workstation::setAyar(const char* column, const QVariant& value)
{
    setAndStore(*dm_, dm_->T_Ayar, column, value);
}

void Workstation::setDokunmatik(const char* column, const QVariant& value)
{
    setAndStore(*dm_, dm_->T_Dokunmatik, column, value);
}

}  // namespace sv::test
