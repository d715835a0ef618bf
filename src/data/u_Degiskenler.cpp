/*
 * Holds the ten ad-hoc work queries and the routines that open the panel and sales datasets and
 * keep the table buttons current. timerTick counts ticks and calls HareketKontrol and
 * MasaSureYenile on their periods. HareketKontrol compares the other workstations' change counter
 * with the value SatisTablolariAc first stored; when it moved, it re-reads the sales datasets and
 * repaints through RepaintAllTables. RepaintAllTables and MasaSureYenile both hand their rows to
 * paintRows.
 */
#include "u_Degiskenler.h"

#include "datamodule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace sv::data {

WorkQueries::WorkQueries(Tdm& dm)
{
    // Index i holds the dataset named WorkQuery(i+1), all on IBTransaction1. operator[] takes the
    // 1-based number, so [4] is queries_[3].
    for (int i = 0; i < 10; ++i)
        queries_[size_t(i)] = std::make_unique<ds::Dataset>(QStringLiteral("WorkQuery%1").arg(i + 1),
                                                            ds::Kind::Query, dm.IBTransaction1);
}

WorkQueries::~WorkQueries() = default;

ds::Dataset& WorkQueries::operator[](int number)
{
    Q_ASSERT(number >= 1 && number <= 10);
    return *queries_[size_t(number - 1)];
}

void WorkQueries::unprepareAll()
{
    for (auto& q : queries_)
        q->unprepare();
}

void Tdegiskenler::GrupStokAc()
{
    const bool custom = dm_.dokunmatik("SIRALAMA_OZELLESTIR") == QLatin1String("True");
    ds::Dataset& groups = work_[4];
    ds::Dataset& products = work_[5];
    // products is detached before groups is re-queried. It is attached to WorkSource1 (this same
    // groups query) only after groups stands on its first row, so its :GRUBU_ID comes from that
    // row.
    products.setMaster(nullptr);
    groups.setSql(custom ? QStringLiteral("SELECT * FROM T_GRUBU ORDER BY CASE WHEN SIRA_NO IS NOT NULL THEN SIRA_NO END ")
                         : QStringLiteral("SELECT * FROM T_GRUBU ORDER BY (GRUBU collate pxw_Turk) "));
    groups.open();
    groups.first();
    products.setMaster(work_.WorkSource1(), {QStringLiteral("GRUBU_ID")});
    products.setSql(custom ? QStringLiteral("SELECT * FROM T_STOK WHERE GRUBU_ID = :GRUBU_ID ORDER BY CASE WHEN SIRA_NO IS NOT NULL THEN SIRA_NO END ")
                           : QStringLiteral("SELECT * FROM T_STOK WHERE GRUBU_ID = :GRUBU_ID ORDER BY (STOK_ADI collate pxw_Turk) ASC"));
    products.open();
    products.first();
}

void Tdegiskenler::SatisTablolariAc()
{
    // Tested before the opens. Only the call that first opens IBQuery1 stores the counter that
    // later HareketKontrol calls compare against.
    const bool first = !dm_.IBQuery1->isActive();
    for (ds::Dataset* ds : {dm_.Q_Masa, dm_.Q_Adisyon, dm_.Q_Stok, dm_.Q_Stok_Hareket, dm_.IBQuery1})
        ds->open();
    if (first)
        dm_.foreignChangesSeen = dm_.readForeignChanges();
}

void Tdegiskenler::timerTick()
{
    ++dm_.TimerSayac;
    // With T_Ayar closed the period is 0 and the check stays off. With TCP_ID_SURE 4 it runs on
    // ticks 4, 8 and 12; on tick 100 both routines run, the check first.
    const int period = dm_.T_Ayar->isActive() ? dm_.T_Ayar->field("TCP_ID_SURE").asInteger() : 0;
    if (dm_.ayar("TCP_ID") == QLatin1String("True") && period >= 1 && dm_.TimerSayac % period == 0)
        HareketKontrol();
    if (dm_.dokunmatik("MASA_ZAMANLAYICI") == QLatin1String("True") && dm_.TimerSayac % 25 == 0)
        MasaSureYenile();
}

namespace {

void paintRows(Tdm& dm, ds::Dataset& q)
{
    for (q.first(); !q.eof(); q.next())
        dm.paintTable(q.field("MASA_ID").asInteger(), q.field("ACIK_KAPALI").asInteger(), q.field("MASA_ADI").asString(),
                      q.field("TUTAR").value(), q.field("ACILIS_TARIHI").asDateTime());
    q.close();
}

}  // namespace

bool Tdegiskenler::HareketKontrol()
{
    // Only others' part of the counter: our own posts do not hide a change committed elsewhere
    // just before them, and reading it never scans the lines.
    const qint64 foreign = dm_.readForeignChanges();
    if (foreign == dm_.foreignChangesSeen)
        return false;

    // Both keys are read before any dataset is reopened, so the selection can be restored
    // afterwards; a null SN skips the line lookup.
    const QVariant masa = dm_.Q_Masa->field("MASA_ID").value();
    const QVariant sn = dm_.Q_Stok_Hareket->field("SN").value();
    // The tables again, standing on the same one: its check, lines and sums follow once.
    dm_.Q_Masa->reopenAt(QStringLiteral("MASA_ID"), masa);
    if (!sn.isNull())
        dm_.Q_Stok_Hareket->locate(QStringLiteral("SN"), sn);
    dm_.IBQuery1->close();
    dm_.IBQuery1->open();
    // Stored only after the re-reads, so if one of them throws, the next tick still sees the
    // change.
    dm_.foreignChangesSeen = foreign;
    RepaintAllTables();
    return true;
}

void Tdegiskenler::RepaintAllTables()
{
    ds::Dataset& tables = work_[1];
    tables.close();
    tables.setSql(QStringLiteral("SELECT MASA_ID, ACIK_KAPALI, MASA_ADI, TUTAR, ACILIS_TARIHI FROM T_MASA ORDER BY MASA_ID"));
    tables.open();
    paintRows(dm_, tables);
}

void Tdegiskenler::MasaSureYenile()
{
    ds::Dataset& occupied = work_[2];
    occupied.close();
    occupied.setSql(QStringLiteral("SELECT MASA_ID, ACIK_KAPALI, MASA_ADI, TUTAR, ACILIS_TARIHI FROM T_MASA "
                                   "WHERE ACIK_KAPALI = 2 ORDER BY MASA_ID"));
    occupied.open();
    paintRows(dm_, occupied);
}

}  // namespace sv::data
