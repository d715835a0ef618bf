/*
 * Moves single units between the selected check's lines (Q_Stok_Hareket) and a second check's
 * lines (Q_Stok_Hareket_2). The source line keeps in PARCA_ADISYON_MIKTAR how much of it has
 * already been moved. Taking a unit raises that count and adds the unit to the new line that
 * points back through SN_TUT, inserting a copy of the source line when there is none yet; giving
 * back lowers both. Each step runs as a unit of work on IBTransaction1 and tests stored rows, not
 * grid values. Afterwards it re-reads both grids and qry_Sum_2. The public methods wrap the Once
 * variants in data::lockConflictTold.
 */
#include "moveunits.h"

#include "data/retry.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace sv::tables {

namespace {

using fb::run;

// One line's stored quantities for a single step; found stays false when the SELECT returns no
// row.
struct Stored {
    bool found = false;
    double miktar = 0;
    double chosen = 0;  // PARCA_ADISYON_MIKTAR, empty as 0
    QVariant sn, snTut;
};

// A line as stored now; only a valid line of an open check counts as found.
Stored storedLine(fb::Transaction& tr, const QVariant& sn)
{
    fb::Statement st(tr, QStringLiteral("SELECT MIKTAR, PARCA_ADISYON_MIKTAR, SN, SN_TUT FROM T_STOK_HAREKET "
                                        "WHERE SN = :D_SN AND IPTAL_ID = 1 AND ACIK_KAPALI = 2"));
    st.setParameter(QStringLiteral("D_SN"), sn);
    st.open();
    Stored line;
    if (st.fetch()) {
        line.found = true;
        line.miktar = st.value(0).toDouble();
        line.chosen = st.value(1).isNull() ? 0.0 : st.value(1).toDouble();
        line.sn = st.value(2);
        line.snTut = st.value(3);
    }
    st.close();
    return line;
}

// Rounded to the nearest whole number, halves to the even one (the default rounding mode).
double rounded(double v)
{
    // With halves going to the even number, 0.5 gives 0 and 2.5 gives 2, so a line of 0.5 counts
    // as sold out below.
    return std::nearbyint(v);
}

bool hasRow(const ds::Dataset* ds)
{
    return ds->isActive() && !ds->isEmpty() && ds->currentRow() >= 0;
}

}  // namespace

MoveUnitsGrids::MoveUnitsGrids(data::Tdm& dm) : dm_(dm) {}

// Moved and NoLine give an empty text.
QString MoveUnitsGrids::message(Step step)
{
    switch (step) {
    case Step::SoldOut: return QStringLiteral("Ürün tükenmiş!");
    case Step::AllChosen: return QStringLiteral("Tükenmiş");
    case Step::Moved:
    case Step::NoLine: break;
    }
    return {};
}

QString MoveUnitsGrids::removeQuestion()
{
    return QStringLiteral("Silinecek edilecek! Onaylıyor musunuz?");
}

// Pending edits are cancelled so that reopen drops them. The source grid is then placed on
// sourceSn, and the moved lines on the row whose SN_TUT names it; with a null sourceSn, both stay
// where reopen left them.
void MoveUnitsGrids::reread(const QVariant& sourceSn)
{
    ds::Dataset& source = *dm_.Q_Stok_Hareket;
    if (source.isEditing())
        source.cancel();
    source.reopen();
    if (!sourceSn.isNull())
        source.locate(QStringLiteral("SN"), sourceSn);
    ds::Dataset& lines = *dm_.Q_Stok_Hareket_2;
    if (lines.isEditing())
        lines.cancel();
    lines.reopen();
    if (!sourceSn.isNull())
        lines.locate(QStringLiteral("SN_TUT"), sourceSn);
    dm_.qry_Sum_2->reopen();
}

MoveUnitsGrids::Step MoveUnitsGrids::takeUnitOnce()
{
    // NoLine when there is no source line, or the target check has no ADISYON_ID.
    if (!hasRow(dm_.Q_Stok_Hareket) || !hasRow(dm_.Q_Adisyon_2) || dm_.Q_Adisyon_2->field("ADISYON_ID").isNull())
        return Step::NoLine;
    fb::Transaction& tr = dm_.IBTransaction1;
    const QVariant sn = dm_.Q_Stok_Hareket->field("SN").value();
    const QVariant newCheck = dm_.Q_Adisyon_2->field("ADISYON_ID").value();

    Step step = Step::Moved;
    {
        data::UnitOfWork unit(tr);
        // Read inside the unit, so the tests below see the stored quantities.
        const Stored line = storedLine(tr, sn);
        if (!line.found) {
            unit.rollback();
            reread(QVariant());
            throw data::Refused(data::lineChangedText());
        }
        // Examples: MIKTAR 0.4 rounds to 0 and gives SoldOut; MIKTAR 3 with 3 chosen gives
        // AllChosen; MIKTAR 2.5 with 2 chosen moves 0.5.
        if (rounded(line.miktar) == 0)
            step = Step::SoldOut;
        else if (!(line.miktar > line.chosen))
            step = Step::AllChosen;
        if (step != Step::Moved) {
            unit.rollback();
            reread(sn);
            return step;
        }
        // one unit, or what is left of a fractional quantity
        const double unitTaken = std::min(1.0, line.miktar - line.chosen);
        // only while the line still has it: the source never goes below 0
        if (run(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET PARCA_ADISYON_MIKTAR = COALESCE(PARCA_ADISYON_MIKTAR, 0) + :D_ADET "
                                   "WHERE SN = :D_SN AND IPTAL_ID = 1 AND MIKTAR - COALESCE(PARCA_ADISYON_MIKTAR, 0) >= :D_ADET"),
                {{"D_ADET", unitTaken}, {"D_SN", sn}}) != 1) {
            // The guarded update matched no row because the line no longer has that much free
            // since it was read; nothing of the step is kept.
            unit.rollback();
            reread(sn);
            throw data::Refused(data::lineChangedText());
        }
        // Zero rows raised means no line on the new check points to this source yet, so this is
        // the first unit moved there.
        const int raised = run(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR + :D_ADET "
                                                  "WHERE ADISYON_ID = :D_ADISYON_ID AND SN_TUT = :D_SN AND IPTAL_ID = 1"),
                               {{"D_ADET", unitTaken}, {"D_ADISYON_ID", newCheck}, {"D_SN", sn}});
        if (raised == 0)
            // The line as the source has it: the guest pays what was ordered, at its price and
            // discount, and the waiter keeps the sale.
            run(tr, QStringLiteral(
                    "INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, SN_TUT, MIKTAR, SATIS_FIYATI, ISKONTO, GARSON, "
                    "GARSON_ID, MUTFAK_ACIKLAMA, KAYIT_ID, E_KULLANICI, TARIH) "
                    "SELECT :D_ADISYON_ID, STOK_ID, SN, :D_ADET, SATIS_FIYATI, ISKONTO, GARSON, GARSON_ID, "
                    "MUTFAK_ACIKLAMA, 2, :D_KULLANICI, :D_TARIH FROM T_STOK_HAREKET WHERE SN = :D_SN"),
                {{"D_ADISYON_ID", newCheck},
                 {"D_ADET", unitTaken},
                 {"D_KULLANICI", dm_.ayar("KULLANICI_ADI").left(20)},
                 {"D_TARIH", QDateTime::currentDateTime()},
                 {"D_SN", sn}});
        unit.commit();
    }
    // Runs after the unit is closed and keeps the source grid on the same line.
    reread(sn);
    return step;
}

MoveUnitsGrids::Step MoveUnitsGrids::giveBackOnce()
{
    if (!hasRow(dm_.Q_Stok_Hareket_2))
        return Step::NoLine;
    fb::Transaction& tr = dm_.IBTransaction1;
    // Read before the unit starts; the guarded updates below check the stored amounts again.
    const Stored line = storedLine(tr, dm_.Q_Stok_Hareket_2->field("SN").value());
    if (!line.found) {
        reread(QVariant());
        throw data::Refused(data::lineChangedText());
    }
    // Example: a moved line of 1.5 gives back 1 and leaves 0.5, which rounds to 0 and then reads
    // as sold out.
    if (rounded(line.miktar) <= 0) {
        reread(line.snTut);
        return Step::SoldOut;
    }
    // a fractional remainder goes back as it is: the new line never goes below 0
    const double unitBack = std::min(1.0, line.miktar);
    {
        data::UnitOfWork unit(tr);
        const bool lowered = run(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR - :D_ADET "
                                                    "WHERE SN = :D_SN AND IPTAL_ID = 1 AND MIKTAR >= :D_ADET"),
                                 {{"D_ADET", unitBack}, {"D_SN", line.sn}}) == 1;
        // The new line and the source's chosen count must each change exactly one row; if either
        // fails, both are rolled back, so neither side changes alone.
        const bool returned =
            lowered && run(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET PARCA_ADISYON_MIKTAR = PARCA_ADISYON_MIKTAR - :D_ADET "
                                              "WHERE SN = :D_SN AND PARCA_ADISYON_MIKTAR >= :D_ADET"),
                           {{"D_ADET", unitBack}, {"D_SN", line.snTut}}) == 1;
        if (!returned) {
            unit.rollback();
            reread(line.snTut);
            throw data::Refused(data::lineChangedText());
        }
        unit.commit();
    }
    reread(line.snTut);
    return Step::Moved;
}

bool MoveUnitsGrids::removeNewLineOnce()
{
    if (!hasRow(dm_.Q_Stok_Hareket_2))
        return false;
    fb::Transaction& tr = dm_.IBTransaction1;
    const QVariant sn = dm_.Q_Stok_Hareket_2->field("SN").value();
    const QVariant source = dm_.Q_Stok_Hareket_2->field("SN_TUT").value();
    {
        data::UnitOfWork unit(tr);
        // The source's whole chosen count is cleared to NULL, which storedLine reads as 0,
        // whatever other moved lines exist. Neither row is checked before it is written.
        run(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET PARCA_ADISYON_MIKTAR = NULL WHERE SN = :D_SN"),
            {{"D_SN", source}});
        run(tr, QStringLiteral("DELETE FROM T_STOK_HAREKET WHERE SN = :D_SN"), {{"D_SN", sn}});
        unit.commit();
    }
    // The grids are re-read on the source line, since the moved line is gone.
    reread(source);
    return true;
}

// Each step is a unit inside the split's or sub-check's own, which stays open while the user
// chooses: a lock met is told in our words, and nothing of the step stays.
MoveUnitsGrids::Step MoveUnitsGrids::takeUnit()
{
    return data::lockConflictTold([&] { return takeUnitOnce(); });
}

MoveUnitsGrids::Step MoveUnitsGrids::giveBack()
{
    return data::lockConflictTold([&] { return giveBackOnce(); });
}

bool MoveUnitsGrids::removeNewLine()
{
    return data::lockConflictTold([&] { return removeNewLineOnce(); });
}

}  // namespace sv::tables
