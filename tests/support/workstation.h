// A workstation for tests: its own settings database and a data module connected to a main
// database (a fresh copy, or one shared with another workstation of the same test).
#pragma once

#include "data/datamodule.h"
#include "testdb.h"

#include <QTemporaryDir>

#include <memory>

namespace sv::test {

class Workstation {
public:
    // mainDb empty: a fresh main database of the given fixture in this workstation's folder.
    explicit Workstation(const QString& mainDb = QString(), Fixture fixture = Fixture::Demo);

    data::Tdm& dm() { return *dm_; }
    data::Tdm* operator->() { return dm_.get(); }
    QString mainDb() const { return mainDb_; }
    QString folder() const { return dir_.path(); }

    // Sets a settings column and stores it.
    void setAyar(const char* column, const QVariant& value);
    void setDokunmatik(const char* column, const QVariant& value);

private:
    QTemporaryDir dir_;
    QString mainDb_;
    std::unique_ptr<data::Tdm> dm_;
};

}  // namespace sv::test
