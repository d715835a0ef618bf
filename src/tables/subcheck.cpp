/*
 * Runs a sub-check's lifetime on the data module: the constructor sets the mode flags, records the
 * main check and table, and opens a unit of work holding a new TURU_ID 2 check. The expected order
 * is takePaidUnits inside the payment, then commitPaid, then showPaid; otherwise cancel rolls
 * everything back. The destructor calls cancel, which after commitPaid only resets the flags
 * because unit_ is already empty.
 */
#include "subcheck.h"

#include "tablemoves.h"

namespace sv::tables {

SubCheck::SubCheck(data::Tdm& dm) : dm_(dm)
{
    dm_.flags.ParcaModu = 1;  // the sub-check belongs to the selected table
    dm_.flags.KayitModu = 2;
    dm_.flags.HareketModu = 2;  // lines stored meanwhile wait for the payment
    // Without an open check, mainCheck_ stays 0 and takePaidUnits later refuses.
    if (dm_.Q_Adisyon->isActive() && !dm_.Q_Adisyon->isEmpty())
        mainCheck_ = dm_.Q_Adisyon->field("ADISYON_ID").asInteger();
    masaId_ = dm_.Q_Masa->field("MASA_ID").value();
    NewPartCheck part = beginPartCheck(dm_, 2);
    unit_ = std::move(part.unit);
    subCheck_ = part.checkId;
    preparationError_ = part.error;
    preparationFailure_ = part.failure;
    // beginPartCheck may have begun the unit before failing, so cancel rolls it back.
    if (!preparationError_.isEmpty())
        cancel();
}

SubCheck::~SubCheck()
{
    // Errors are swallowed so the destructor never throws.
    try {
        cancel();
    } catch (...) {
    }
}

void SubCheck::finish()
{
    dm_.flags.KayitModu = 0;
    dm_.flags.HareketModu = 1;
}

void SubCheck::takePaidUnits(fb::Transaction& tr)
{
    fb::Statement hold(tr, QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI WHERE ADISYON_ID = :D_ADISYON_ID "
                                          "AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"));
    hold.setParameter(QStringLiteral("D_ADISYON_ID"), mainCheck_);
    // The no-op update both locks the row and checks it: only one affected row means the main
    // check is still open and valid.
    if (mainCheck_ == 0 || hold.execute() != 1)
        throw data::Refused(data::checkClosedText());
    takeMovedUnits(tr, mainCheck_, subCheck_);
    storeTableTotal(tr, masaId_, mainCheck_);
}

void SubCheck::commitPaid()
{
    if (!unit_)
        return;
    unit_->commit();
    unit_.reset();
}

void SubCheck::showPaid(data::WorkQueries& work)
{
    finish();
    for (ds::Dataset* ds : {dm_.Q_Stok_Hareket_2, dm_.Q_Adisyon_2})
        if (ds->isEditing())
            ds->cancel();
    dm_.Q_Adisyon_2->close();
    showCommitted(dm_, work, masaId_.toInt());
}

void SubCheck::cancel()
{
    if (!unit_) {
        finish();
        return;
    }
    unit_->rollback();  // the sub-check, its lines and the chosen units; nothing of anyone else's
    unit_.reset();
    finish();
    for (ds::Dataset* ds : {dm_.Q_Stok_Hareket_2, dm_.Q_Adisyon_2, dm_.Q_Stok_Hareket})
        if (ds->isEditing())
            ds->cancel();
    dm_.Q_Adisyon_2->close();
    // After the rollback the lines are read again and the previously current SN is selected again.
    if (dm_.Q_Stok_Hareket->isActive()) {
        const QVariant sn = dm_.Q_Stok_Hareket->isEmpty() ? QVariant() : dm_.Q_Stok_Hareket->field("SN").value();
        dm_.Q_Stok_Hareket->reopen();
        if (!sn.isNull())
            dm_.Q_Stok_Hareket->locate(QStringLiteral("SN"), sn);
    }
}

}  // namespace sv::tables
