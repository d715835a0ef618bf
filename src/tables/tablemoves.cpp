#include "tablemoves.h"

#include "data/retry.h"

#include <QDateTime>

#include <initializer_list>
#include <utility>

namespace sv::tables {

namespace {

using fb::run;

QStringList tableList(data::WorkQueries& work, const QString& sql, const QVariant& masaId = QVariant())
{
    ds::Dataset& q = work[7];
    q.close();
    q.setSql(sql);
    if (masaId.isValid())
        q.setParam(QStringLiteral("masa_id"), masaId);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field("MASA_ADI").asString();
    q.first();
    return names;
}

// Holds the table's row for this unit and tells whether the table is free now. Holding it first
// keeps a check from being opened or moved onto it elsewhere until this unit ends (order entry
// holds the same row before it opens a check on a free table).
bool holdFreeTable(fb::Transaction& tr, int masaId)
{
    fb::Statement hold(tr, QStringLiteral("SELECT MASA_ID FROM T_MASA WHERE MASA_ID = :D_MASA_ID WITH LOCK"));
    hold.setParameter(QStringLiteral("D_MASA_ID"), masaId);
    hold.open();
    bool exists = false;
    while (hold.fetch())
        exists = true;
    if (!exists)
        return false;
    return fb::firstValue(tr, QStringLiteral("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = :D_MASA_ID AND ACIK_KAPALI = 2"),
                 {{"D_MASA_ID", masaId}}).toInt() == 0;
}

// Holds an open, valid check's row for this unit; false when it is no longer open (or, with a
// table given, no longer on that table).
bool holdOpenCheck(fb::Transaction& tr, const QVariant& adisyonId, const QVariant& masaId = QVariant())
{
    if (adisyonId.isNull())
        return false;
    if (masaId.isValid())
        return run(tr, QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI WHERE ADISYON_ID = :D_ADISYON_ID "
                                      "AND MASA_ID = :D_MASA_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"),
                   {{"D_ADISYON_ID", adisyonId}, {"D_MASA_ID", masaId}}) == 1;
    return run(tr, QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI WHERE ADISYON_ID = :D_ADISYON_ID "
                                  "AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"),
               {{"D_ADISYON_ID", adisyonId}}) == 1;
}

// The table's total as its check's valid lines say now.
void tableTotal(fb::Transaction& tr, const QVariant& masaId, const QVariant& adisyonId)
{
    run(tr, QStringLiteral("UPDATE T_MASA SET TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET "
                           "WHERE ADISYON_ID = :D_ADISYON_ID AND IPTAL_ID = 1) WHERE MASA_ID = :D_MASA_ID"),
        {{"D_ADISYON_ID", adisyonId}, {"D_MASA_ID", masaId}});
}

// After a committed rearrangement: the selected table and its check as the database has them,
// every table painted again, and our own change of the change counter taken as ours.
void committedView(data::Tdm& dm, data::WorkQueries& work, int masaId)
{
    for (ds::Dataset* ds : {dm.Q_Stok_Hareket, dm.Q_Adisyon, dm.Q_Masa})
        if (ds->isEditing())
            ds->cancel();
    dm.IBQuery1->close();
    dm.IBQuery1->open();
    dm.Q_Masa->reopenAt(QStringLiteral("MASA_ID"), masaId);
    data::Tdegiskenler(dm, work).RepaintAllTables();
}

// After a refusal: the selected table as the database has it.
void rereadSelected(data::Tdm& dm)
{
    try {
        for (ds::Dataset* ds : {dm.Q_Stok_Hareket, dm.Q_Adisyon, dm.Q_Masa})
            if (ds->isEditing())
                ds->cancel();
        if (dm.Q_Masa->isActive() && !dm.Q_Masa->isEmpty())
            dm.Q_Masa->refreshCurrent();
        dm.paintCurrentTable();
    } catch (...) {
    }
}

bool hasOpenCheck(data::Tdm& dm)
{
    return dm.Q_Adisyon->isActive() && !dm.Q_Adisyon->isEmpty() && !dm.Q_Adisyon->field("ADISYON_ID").isNull();
}

// Runs one rearrangement as a unit: `change` returns Done to keep it or a refusal to undo it.
// On an error nothing stays and the selected table is re-read.
template <class Change>
TableMoveResult::Outcome inUnit(data::Tdm& dm, Change change)
{
    // safe to repeat: each change holds and re-reads what it moves inside its unit, with
    // conditional updates
    return data::retryOnLockConflict(dm.IBTransaction1, [&] {
        data::UnitOfWork unit(dm.IBTransaction1);
        try {
            const TableMoveResult::Outcome outcome = change();
            if (outcome != TableMoveResult::Outcome::Done) {
                unit.rollback();
                rereadSelected(dm);
                return outcome;
            }
            unit.commit();
            return outcome;
        } catch (...) {
            unit.rollback();
            rereadSelected(dm);
            throw;
        }
    });
}

}  // namespace

QStringList openFreeTables(data::WorkQueries& work)
{
    return tableList(work, QStringLiteral("SELECT MASA_ADI, MASA_ID FROM T_MASA WHERE ACIK_KAPALI = 1 ORDER BY MASA_ID"));
}

QStringList openOtherOccupiedTables(data::WorkQueries& work, int masaId)
{
    return tableList(work,
                     QStringLiteral("SELECT MASA_ADI, MASA_ID FROM T_MASA WHERE masa_id <>:masa_id and ACIK_KAPALI = 2 "
                                    "ORDER BY MASA_ID"),
                     masaId);
}

int tableByName(data::WorkQueries& work, const QString& name)
{
    ds::Dataset& q = work[7];
    if (!q.isActive() || name.isEmpty())
        return 0;
    q.first();
    return q.locate(QStringLiteral("MASA_ADI"), name) ? q.field("MASA_ID").asInteger() : 0;
}

QString chooseTableMessage()
{
    return QStringLiteral("Masa Seçiniz!");
}

QString tableMoveMessage(TableMoveResult::Outcome outcome)
{
    switch (outcome) {
    case TableMoveResult::Outcome::TargetTaken:
        return QStringLiteral("Seçilen masa başka bir terminalde açıldı!\rBaşka bir masa seçiniz.");
    case TableMoveResult::Outcome::NotOpen: return data::checkClosedText();
    case TableMoveResult::Outcome::OtherNotOpen: return QStringLiteral("Seçilen masanın açık adisyonu kalmadı!");
    case TableMoveResult::Outcome::Done: break;
    }
    return {};
}

TableMoveResult moveCheck(data::Tdm& dm, data::WorkQueries& work, int targetMasaId)
{
    TableMoveResult result;
    if (!hasOpenCheck(dm)) {
        result.outcome = TableMoveResult::Outcome::NotOpen;
        rereadSelected(dm);
        return result;
    }
    fb::Transaction& tr = dm.IBTransaction1;
    const QVariant check = dm.Q_Adisyon->field("ADISYON_ID").value();
    const QVariant source = dm.Q_Masa->field("MASA_ID").value();
    result.outcome = inUnit(dm, [&] {
        if (!holdFreeTable(tr, targetMasaId))
            return TableMoveResult::Outcome::TargetTaken;
        // the check as it stands on this table, still open: its lines go with it whoever added them
        if (run(tr, QStringLiteral("UPDATE T_ADISYON SET MASA_ID = :D_HEDEF, MASA_D = 2 WHERE ADISYON_ID = :D_ADISYON_ID "
                                   "AND MASA_ID = :D_KAYNAK AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"),
                {{"D_HEDEF", targetMasaId}, {"D_ADISYON_ID", check}, {"D_KAYNAK", source}}) != 1)
            return TableMoveResult::Outcome::NotOpen;
        // the target shows the check's total and the time its table was opened
        run(tr, QStringLiteral("UPDATE T_MASA SET ACILIS_TARIHI = (SELECT M.ACILIS_TARIHI FROM T_MASA M "
                               "WHERE M.MASA_ID = :D_KAYNAK) WHERE MASA_ID = :D_HEDEF"),
            {{"D_KAYNAK", source}, {"D_HEDEF", targetMasaId}});
        tableTotal(tr, targetMasaId, check);
        return TableMoveResult::Outcome::Done;
    });
    if (result.outcome == TableMoveResult::Outcome::Done) {
        result.masaId = targetMasaId;
        committedView(dm, work, targetMasaId);
    }
    return result;
}

TableMoveResult mergeCheck(data::Tdm& dm, data::WorkQueries& work, int otherMasaId)
{
    TableMoveResult result;
    if (!hasOpenCheck(dm)) {
        result.outcome = TableMoveResult::Outcome::NotOpen;
        rereadSelected(dm);
        return result;
    }
    fb::Transaction& tr = dm.IBTransaction1;
    const QVariant kept = dm.Q_Adisyon->field("ADISYON_ID").value();
    const QVariant masaId = dm.Q_Masa->field("MASA_ID").value();
    result.outcome = inUnit(dm, [&] {
        if (!holdOpenCheck(tr, kept, masaId))
            return TableMoveResult::Outcome::NotOpen;
        // the other table's main check as the database has it now, held so that no line
        // arrives on it while its lines move
        const QVariant other = fb::firstValue(tr, QStringLiteral("SELECT FIRST 1 ADISYON_ID FROM T_ADISYON WHERE MASA_ID = :D_MASA_ID "
                                                        "AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 AND TURU_ID = 1 "
                                                        "ORDER BY ADISYON_ID"),
                                     {{"D_MASA_ID", otherMasaId}});
        if (other.isNull() || other.toInt() == kept.toInt() || !holdOpenCheck(tr, other, otherMasaId))
            return TableMoveResult::Outcome::OtherNotOpen;
        run(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET ADISYON_ID = :D_ADISYON_ID2 WHERE ADISYON_ID = :D_ADISYON_ID"),
            {{"D_ADISYON_ID2", kept}, {"D_ADISYON_ID", other}});
        run(tr, QStringLiteral("DELETE FROM T_ADISYON WHERE ADISYON_ID = :D_ADISYON_ID"), {{"D_ADISYON_ID", other}});
        tableTotal(tr, masaId, kept);
        return TableMoveResult::Outcome::Done;
    });
    if (result.outcome == TableMoveResult::Outcome::Done) {
        result.masaId = masaId.toInt();
        committedView(dm, work, result.masaId);
    }
    return result;
}

// ------------------------------------------------------------------ split

NewPartCheck beginPartCheck(data::Tdm& dm, int turuId)
{
    NewPartCheck part;
    try {
        part.unit = std::make_unique<data::UnitOfWork>(dm.IBTransaction1);
        ds::Dataset& check = *dm.Q_Adisyon_2;
        check.close();
        check.setParam(QStringLiteral("MASA_ID"), QVariant());  // opened on nothing; the new row is ours
        check.open();
        check.append();
        try {
            check.field("TURU_ID").setValue(turuId);
            check.post();
        } catch (...) {
            check.cancel();
            throw;
        }
        part.checkId = check.field("ADISYON_ID").asInteger();
    } catch (const fb::Error& e) {
        part.error = e.message();
        part.failure = std::current_exception();
    } catch (const std::exception& e) {
        part.error = QString::fromLocal8Bit(e.what());
        part.failure = std::current_exception();
    }
    return part;
}

TableSplit::TableSplit(data::Tdm& dm) : dm_(dm)
{
    dm_.flags.ParcaModu = 2;  // the new check gets no table yet
    dm_.flags.KayitModu = 2;
    dm_.flags.HareketModu = 2;
    if (hasOpenCheck(dm_))
        sourceCheck_ = dm_.Q_Adisyon->field("ADISYON_ID").asInteger();
    NewPartCheck part = beginPartCheck(dm_, 1);
    unit_ = std::move(part.unit);
    newCheck_ = part.checkId;
    preparationError_ = part.error;
    preparationFailure_ = part.failure;
    if (!unit_)
        finish();  // nothing was begun
}

TableSplit::~TableSplit()
{
    try {
        cancel();
    } catch (...) {
    }
}

void TableSplit::finish()
{
    dm_.flags.KayitModu = 0;
    dm_.flags.HareketModu = 1;
    dm_.flags.ParcaModu = 1;
}

void TableSplit::cancel()
{
    if (!unit_)
        return;
    unit_->rollback();  // the new check, its lines and the chosen units; nothing of anyone else's
    unit_.reset();
    finish();
    for (ds::Dataset* ds : {dm_.Q_Stok_Hareket_2, dm_.Q_Adisyon_2, dm_.Q_Stok_Hareket})
        if (ds->isEditing())
            ds->cancel();
    dm_.Q_Adisyon_2->close();
    if (dm_.Q_Stok_Hareket->isActive()) {
        const QVariant sn = dm_.Q_Stok_Hareket->isEmpty() ? QVariant() : dm_.Q_Stok_Hareket->field("SN").value();
        dm_.Q_Stok_Hareket->reopen();
        if (!sn.isNull())
            dm_.Q_Stok_Hareket->locate(QStringLiteral("SN"), sn);
    }
}

void takeMovedUnits(fb::Transaction& tr, const QVariant& source, const QVariant& created)
{
    // no source line gives more than it has
    if (fb::firstValue(tr, QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET S WHERE S.ADISYON_ID = :D_KAYNAK "
                                 "AND S.MIKTAR < (SELECT SUM(N.MIKTAR) FROM T_STOK_HAREKET N "
                                 "WHERE N.ADISYON_ID = :D_YENI AND N.SN_TUT = S.SN)"),
              {{"D_KAYNAK", source}, {"D_YENI", created}}).toInt() > 0)
        throw data::Refused(data::lineChangedText());
    // Units already sent to the kitchen stay sent on the check they move to: of the
    // units a line gives, those sent count first.
    run(tr, QStringLiteral(
            "UPDATE T_STOK_HAREKET N SET N.YAZDIR_CIKAN = (SELECT MAXVALUE(0, MINVALUE(N.MIKTAR, S.YAZDIR_CIKAN)) "
            "FROM T_STOK_HAREKET S WHERE S.SN = N.SN_TUT) "
            "WHERE N.ADISYON_ID = :D_YENI AND EXISTS (SELECT 1 FROM T_STOK_HAREKET S WHERE S.SN = N.SN_TUT "
            "AND S.YAZDIR_CIKAN IS NOT NULL)"),
        {{"D_YENI", created}});
    // the source lines lose what their new lines hold: stored quantities, relatively
    run(tr, QStringLiteral(
            "UPDATE T_STOK_HAREKET S SET "
            "S.MIKTAR = S.MIKTAR - (SELECT SUM(N.MIKTAR) FROM T_STOK_HAREKET N "
            "  WHERE N.ADISYON_ID = :D_YENI AND N.SN_TUT = S.SN), "
            "S.YAZDIR_CIKAN = S.YAZDIR_CIKAN - (SELECT COALESCE(SUM(N.YAZDIR_CIKAN), 0) FROM T_STOK_HAREKET N "
            "  WHERE N.ADISYON_ID = :D_YENI AND N.SN_TUT = S.SN), "
            "S.DEGISEN_KAYIT_ID = 1, S.PARCA_ADISYON_MIKTAR = NULL "
            "WHERE S.ADISYON_ID = :D_KAYNAK AND EXISTS (SELECT 1 FROM T_STOK_HAREKET N "
            "  WHERE N.ADISYON_ID = :D_YENI AND N.SN_TUT = S.SN AND N.MIKTAR > 0)"),
        {{"D_YENI", created}, {"D_KAYNAK", source}});
    run(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET PARCA_ADISYON_MIKTAR = NULL "
                           "WHERE ADISYON_ID = :D_KAYNAK AND PARCA_ADISYON_MIKTAR IS NOT NULL"),
        {{"D_KAYNAK", source}});
}

void storeTableTotal(fb::Transaction& tr, const QVariant& masaId, const QVariant& adisyonId)
{
    tableTotal(tr, masaId, adisyonId);
}

void showCommitted(data::Tdm& dm, data::WorkQueries& work, int masaId)
{
    committedView(dm, work, masaId);
}

TableMoveResult TableSplit::confirm(data::WorkQueries& work, int targetMasaId)
{
    TableMoveResult result;
    if (!unit_ || newCheck_ == 0 || sourceCheck_ == 0) {
        result.outcome = TableMoveResult::Outcome::NotOpen;
        return result;
    }
    fb::Transaction& tr = dm_.IBTransaction1;
    const QVariant source = sourceCheck_, created = newCheck_;
    const QVariant sourceTable = dm_.Q_Masa->field("MASA_ID").value();
    {
        // the confirmation's own part: a refusal or an error undoes it and keeps the choices
        data::UnitOfWork step(tr);
        try {
            if (!holdFreeTable(tr, targetMasaId)) {
                step.rollback();
                result.outcome = TableMoveResult::Outcome::TargetTaken;
                return result;
            }
            if (!holdOpenCheck(tr, source)) {
                step.rollback();
                result.outcome = TableMoveResult::Outcome::NotOpen;
                return result;
            }
            run(tr, QStringLiteral("UPDATE T_ADISYON SET MASA_ID = :D_MASA_ID, ACIK_KAPALI = 2 WHERE ADISYON_ID = :D_YENI"),
                {{"D_MASA_ID", targetMasaId}, {"D_YENI", created}});
            takeMovedUnits(tr, source, created);
            run(tr, QStringLiteral("UPDATE T_MASA SET ACILIS_TARIHI = :D_TARIH WHERE MASA_ID = :D_MASA_ID"),
                {{"D_TARIH", QDateTime::currentDateTime()}, {"D_MASA_ID", targetMasaId}});
            tableTotal(tr, targetMasaId, created);
            tableTotal(tr, sourceTable, source);
            step.commit();
        } catch (const fb::Error& e) {
            step.rollback();
            // the new check stays open for the user: a lock is told, not waited for
            if (data::untoldLockConflict(e))
                data::detail::throwLockConflict(e);
            throw;
        } catch (...) {
            step.rollback();
            throw;
        }
    }
    unit_->commit();
    unit_.reset();
    finish();
    result.masaId = targetMasaId;
    dm_.Q_Adisyon_2->close();
    committedView(dm_, work, targetMasaId);
    return result;
}

}  // namespace sv::tables
