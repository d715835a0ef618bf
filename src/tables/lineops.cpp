#include "lineops.h"

#include "data/retry.h"
#include "data/rights.h"
#include "platform/text/amount.h"

#include <QDateTime>

namespace sv::tables {

namespace {

// Posts the row being edited; a refused post leaves no half-done edit behind.
void post(ds::Dataset& ds)
{
    try {
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
}

// The selected table's check and lines as the database has them, on the same line if it is
// still there.
void rereadLines(data::Tdm& dm)
{
    // what the database has wins: a change still pending is dropped, never stored on the way
    for (ds::Dataset* ds : {dm.Q_Stok_Hareket, dm.Q_Adisyon, dm.Q_Masa})
        if (ds->isEditing())
            ds->cancel();
    const QVariant sn = dm.Q_Stok_Hareket->field("SN").value();
    dm.Q_Masa->refreshCurrent();
    if (!sn.isNull())
        dm.Q_Stok_Hareket->locate(QStringLiteral("SN"), sn);
}

// Runs a change of the current check as one unit. When it fails nothing of it stays, the
// check is re-read, and a refusal by the database's line rule reads as the panel's message.
template <class Fn>
auto lineUnit(data::Tdm& dm, Fn fn)
{
    data::UnitOfWork unit(dm.IBTransaction1);
    try {
        auto result = fn();
        unit.commit();
        return result;
    } catch (const fb::Error& e) {
        if (!unit.isOutermost())
            throw;
        unit.rollback();
        const bool closed = data::isCheckClosed(e);
        try {
            rereadLines(dm);
        } catch (...) {
        }
        if (closed)
            throw data::Refused(data::checkClosedText());
        if (data::untoldLockConflict(e))
            data::detail::throwLockConflict(e);  // the user reads our sentence, never the server's
        throw;
    }
}

// Holds the current check's row for this unit, refusing when it is no longer open: a change of
// its lines and a close on another workstation never cross.
void holdOpenCheck(data::Tdm& dm)
{
    fb::Statement st(dm.IBTransaction1,
                     QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI "
                                    "WHERE ADISYON_ID = :D_ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"));
    st.setParameter(QStringLiteral("D_ADISYON_ID"), dm.Q_Stok_Hareket->field("ADISYON_ID").value());
    if (st.execute() == 0)
        throw data::Refused(data::checkClosedText());
}

template <class Change>
bool changeLine(data::Tdm& dm, Change change)
{
    if (!hasCurrentLine(dm))
        return false;
    ds::Dataset& line = *dm.Q_Stok_Hareket;
    line.edit();
    try {
        change(line);
    } catch (...) {
        line.cancel();
        throw;
    }
    post(line);
    return true;
}

enum class Step { Done, Gone };

// A relative change of the stored quantity: two workstations adding one each to 3 give 5.
Step stepQuantity(data::Tdm& dm, double delta)
{
    // The line picked: a try that failed re-reads the panel, and the next try changes this same
    // line wherever the re-read left the grid (or finds it gone).
    const QVariant sn = dm.Q_Stok_Hareket->field("SN").value();
    // safe to repeat: the change is relative to what is stored when it runs
    return data::retryOnLockConflict(dm.IBTransaction1, [&] { return lineUnit(dm, [&] {
        ds::Dataset& line = *dm.Q_Stok_Hareket;
        if (line.field("SN").value() != sn && !line.locate(QStringLiteral("SN"), sn)) {
            rereadLines(dm);
            return Step::Gone;
        }
        fb::Statement st(dm.IBTransaction1,
                         delta < 0 ? QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR + :D_FARK, TARIH = :D_TARIH "
                                                    "WHERE SN = :D_SN AND IPTAL_ID = 1")
                                   : QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR + :D_FARK "
                                                    "WHERE SN = :D_SN AND IPTAL_ID = 1"));
        st.setParameter(QStringLiteral("D_FARK"), delta);
        if (delta < 0)
            st.setParameter(QStringLiteral("D_TARIH"), QDateTime::currentDateTime());
        st.setParameter(QStringLiteral("D_SN"), sn);
        if (st.execute() == 0) {
            rereadLines(dm);  // cancelled elsewhere
            return Step::Gone;
        }
        line.refreshCurrent();  // the stored quantity and amounts; the sums follow
        dm.afterLineStored();
        return Step::Done;
    }); });
}

}  // namespace

bool hasCurrentLine(data::Tdm& dm)
{
    return dm.Q_Stok_Hareket->isActive() && !dm.Q_Stok_Hareket->isEmpty() && dm.Q_Stok_Hareket->currentRow() >= 0;
}

bool setQuantity(data::Tdm& dm, double quantity)
{
    if (!hasCurrentLine(dm))
        return false;
    return lineUnit(dm, [&] {
        ds::Dataset& line = *dm.Q_Stok_Hareket;
        fb::Statement st(dm.IBTransaction1,
                         QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = :D_MIKTAR "
                                        "WHERE SN = :D_SN AND IPTAL_ID = 1 AND HABERLESME_ID = :D_SEEN"));
        st.setParameter(QStringLiteral("D_MIKTAR"), quantity);
        st.setParameter(QStringLiteral("D_SN"), line.field("SN").value());
        st.setParameter(QStringLiteral("D_SEEN"), line.field("HABERLESME_ID").value());
        if (st.execute() == 0)
            throw data::Refused(data::lineChangedText());  // re-read by the unit
        line.refreshCurrent();
        dm.afterLineStored();
        return true;
    });
}

bool addOne(data::Tdm& dm)
{
    if (!hasCurrentLine(dm))
        return false;
    if (stepQuantity(dm, +1) == Step::Gone)
        throw data::Refused(data::lineChangedText());
    return true;
}

bool takeOne(data::Tdm& dm)
{
    if (!hasCurrentLine(dm))
        return false;
    if (stepQuantity(dm, -1) == Step::Gone)
        throw data::Refused(data::lineChangedText());
    return true;
}

bool raiseCurrentLine(data::Tdm& dm)
{
    return hasCurrentLine(dm) && stepQuantity(dm, +1) == Step::Done;
}

std::optional<double> padQuantity(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return 1.0;
    return text::parseAmount(typed);
}

QString extrasRemark(const QStringList& ticked, Extras kind)
{
    const QString suffix = kind == Extras::Var ? QStringLiteral(" var") : QStringLiteral(" yok");
    const QString list = ticked.join(QStringLiteral(", "));
    return list.left(kMutfakAciklamaSize - int(suffix.size())) + suffix;
}

QString allExtrasRemark()
{
    return QStringLiteral(" tümü..");
}

bool setKitchenRemark(data::Tdm& dm, const QString& remark)
{
    return changeLine(dm, [&](ds::Dataset& line) {
        if (remark.isEmpty())
            line.field("MUTFAK_ACIKLAMA").clear();
        else
            line.field("MUTFAK_ACIKLAMA").setValue(remark.left(kMutfakAciklamaSize));
    });
}

bool storeLineEdit(data::Tdm& dm)
{
    ds::Dataset& line = *dm.Q_Stok_Hareket;
    if (!line.isEditing())
        return false;
    try {
        return lineUnit(dm, [&] {
            holdOpenCheck(dm);  // a line of a closed check keeps what it had
            post(line);
            return true;
        });
    } catch (...) {
        if (line.isEditing())
            line.cancel();
        throw;
    }
}

bool lineColumnEditable(data::Tdm& dm, const QString& column)
{
    static const QStringList fixed = {
        // changed by their own commands
        "SATIS_FIYATI", "MIKTAR", "STOK_ADI", "STOK_KODU", "BIRIM",
        // keys
        "SN", "MASA_ID", "STOK_ID", "FATURA_ID", "ADISYON_ID", "SN_TUT", "GARSON_ID", "GRUBU_ID", "TURU_ID",
        "KAYIT_ID", "MASA_D", "DEGISEN_KAYIT_ID",
        // states
        "ACIK_KAPALI", "IPTAL_ID", "SILME_ID",
        // amounts and quantities the database keeps
        "TUTAR", "ISKONTO_TUTAR", "ARA_TUTAR", "YAZDIR_KALAN", "YAZDIR_CIKAN", "MIKTAR_2", "PARCA_ADISYON_MIKTAR",
        // who and when, the change stamp, the kitchen state
        "E_KULLANICI", "I_KULLANICI", "S_KULLANICI", "S_TARIH", "TARIH", "HABERLESME_ID", "YAZDIRMA_DURUM"};
    if (fixed.contains(column))
        return false;
    if (column == QLatin1String("ISKONTO"))
        return data::hasRight(dm, data::Right::PanelIskonto);
    return true;
}

bool cancelLine(data::Tdm& dm)
{
    if (!hasCurrentLine(dm))
        return false;
    const QVariant user = dm.Q_Kullanici->field("KULLANICI_ADI").value();
    const QVariant table = dm.Q_Masa->field("MASA_ID").value();
    const QVariant sn = dm.Q_Stok_Hareket->field("SN").value();
    // safe to repeat: a try that met a lock re-read the panel; the next one cancels this same
    // line, or is refused when it is gone
    const bool done = data::retryOnLockConflict(dm.IBTransaction1, [&] { return lineUnit(dm, [&] {
        if (dm.Q_Stok_Hareket->field("SN").value() != sn && !dm.Q_Stok_Hareket->locate(QStringLiteral("SN"), sn))
            throw data::Refused(data::lineChangedText());
        holdOpenCheck(dm);  // a line leaves only a check that is still open
        return changeLine(dm, [&](ds::Dataset& line) {
        line.field("IPTAL_ID").setValue(2);
        line.field("ACIK_KAPALI").setValue(1);
        line.field("MASA_ID").setValue(table);
        line.field("I_KULLANICI").setValue(user);
        line.field("E_KULLANICI").setValue(user);
        line.field("TARIH").setValue(QDateTime::currentDateTime());
        });
    }); });
    if (done)
        dm.Q_Stok_Hareket->reopen();  // the lines show valid ones only
    return done;
}

CheckCancel cancelCheck(data::Tdm& dm)
{
    CheckCancel outcome = CheckCancel::NotOpen;
    const auto reread = [&] {
        // The table row, its check and lines as the database has them now.
        dm.Q_Masa->refreshCurrent();
        dm.paintCurrentTable();
    };
    if (dm.Q_Adisyon->isActive() && !dm.Q_Adisyon->isEmpty()) try {
        const QVariant adisyonId = dm.Q_Adisyon->field("ADISYON_ID").value();
        // safe to repeat: one conditional update of the check's row
        const bool cancelled = data::retryOnLockConflict(dm.IBTransaction1, [&] {
            data::UnitOfWork unit(dm.IBTransaction1);
            fb::Statement st(dm.IBTransaction1,
                             QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1, IPTAL_ID = 2, I_KULLANICI = :D_KULLANICI, "
                                            "TARIH_2 = :D_TARIH_2 "  // when it was cancelled, for the log
                                            "WHERE ADISYON_ID = :D_ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"));
            st.setParameter(QStringLiteral("D_KULLANICI"), dm.ayar("KULLANICI_ADI").left(20));
            st.setParameter(QStringLiteral("D_TARIH_2"), QDateTime::currentDateTime());
            st.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
            if (st.execute() != 1)
                return false;
            unit.commit();
            return true;
        });
        if (cancelled) {
            dm.commitMain();
            dm.IBQuery1->close();  // our own change is not another terminal's
            dm.IBQuery1->open();
            outcome = CheckCancel::Cancelled;
        }
    } catch (const fb::Error&) {
        try {
            reread();
        } catch (...) {
        }
        throw;
    }
    reread();
    return outcome;
}

bool addExtra(data::Tdm& dm, const QString& text)
{
    dm.Q_EkMenu->append();
    return ds::storeTextOrCancel(*dm.Q_EkMenu, QStringLiteral("ACIKLAMA"), text);
}

bool changeExtra(data::Tdm& dm, const QString& text)
{
    if (dm.Q_EkMenu->isEmpty())
        return false;
    dm.Q_EkMenu->edit();
    return ds::storeTextOrCancel(*dm.Q_EkMenu, QStringLiteral("ACIKLAMA"), text);
}

void deleteExtra(data::Tdm& dm)
{
    if (dm.Q_EkMenu->isEmpty())
        return;
    dm.Q_EkMenu->remove();
    dm.commitMain();  // no other terminal waits on a deleted row
}

}  // namespace sv::tables
