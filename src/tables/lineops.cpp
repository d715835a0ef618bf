#include "lineops.h"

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

void paintSelectedTable(data::Tdm& dm)
{
    ds::Dataset& masa = *dm.Q_Masa;
    data::Tdm::TableLook look;
    if (dm.hooks.paintTableButton &&
        dm.tableLook(masa.field("ACIK_KAPALI").asInteger(), masa.field("MASA_ADI").asString(),
                     masa.field("TUTAR").value(), masa.field("ACILIS_TARIHI").asDateTime(), look))
        dm.hooks.paintTableButton(masa.field("MASA_ID").asInteger(), look.colour, look.caption);
}

}  // namespace

bool hasCurrentLine(data::Tdm& dm)
{
    return dm.Q_Stok_Hareket->isActive() && !dm.Q_Stok_Hareket->isEmpty() && dm.Q_Stok_Hareket->currentRow() >= 0;
}

bool setQuantity(data::Tdm& dm, double quantity)
{
    return changeLine(dm, [&](ds::Dataset& line) { line.field("MIKTAR").setValue(quantity); });
}

bool addOne(data::Tdm& dm)
{
    return changeLine(dm, [](ds::Dataset& line) {
        line.field("MIKTAR").setValue(line.field("MIKTAR").asFloat() + 1);
    });
}

bool takeOne(data::Tdm& dm)
{
    return changeLine(dm, [](ds::Dataset& line) {
        line.field("TARIH").setValue(QDateTime::currentDateTime());
        line.field("MIKTAR").setValue(line.field("MIKTAR").asFloat() - 1);
    });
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

bool cancelLine(data::Tdm& dm)
{
    const QVariant user = dm.Q_Kullanici->field("KULLANICI_ADI").value();
    const QVariant table = dm.Q_Masa->field("MASA_ID").value();
    const bool done = changeLine(dm, [&](ds::Dataset& line) {
        line.field("IPTAL_ID").setValue(2);
        line.field("ACIK_KAPALI").setValue(1);
        line.field("MASA_ID").setValue(table);
        line.field("I_KULLANICI").setValue(user);
        line.field("E_KULLANICI").setValue(user);
        line.field("TARIH").setValue(QDateTime::currentDateTime());
    });
    if (done)
        dm.Q_Stok_Hareket->reopen();  // the lines show valid ones only
    return done;
}

CheckCancel cancelCheck(data::Tdm& dm)
{
    CheckCancel outcome = CheckCancel::NotOpen;
    if (dm.Q_Adisyon->isActive() && !dm.Q_Adisyon->isEmpty()) {
        fb::Statement st(dm.IBTransaction1,
                         QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1, IPTAL_ID = 2, I_KULLANICI = :D_KULLANICI "
                                        "WHERE ADISYON_ID = :D_ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"));
        st.setParameter(QStringLiteral("D_KULLANICI"), dm.ayar("KULLANICI_ADI").left(20));
        st.setParameter(QStringLiteral("D_ADISYON_ID"), dm.Q_Adisyon->field("ADISYON_ID").value());
        if (st.execute() == 1) {
            dm.commitMain();
            dm.IBQuery1->close();  // our own change is not another terminal's
            dm.IBQuery1->open();
            outcome = CheckCancel::Cancelled;
        }
    }
    // The table row, its check and lines as the database has them now.
    dm.Q_Masa->refreshCurrent();
    paintSelectedTable(dm);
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
