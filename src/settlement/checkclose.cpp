#include "checkclose.h"

#include "platform/report/reporterror.h"
#include "platform/text/amount.h"
#include "platform/text/numbermask.h"

#include <QDateTime>

#include <cmath>

namespace sv::settlement {

namespace {

// Re-reads the selected table and, through it, its check, lines and sums.
void rereadTable(data::Tdm& dm)
{
    if (dm.Q_Masa->isActive() && !dm.Q_Masa->isEmpty())
        dm.Q_Masa->refreshCurrent();
}

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const fb::Error& e) {
        return e.message();
    } catch (const report::ReportError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

// Runs one step after the commit; a failure is told, the rest goes on.
template <class Fn>
bool afterCommit(CashCloseResult& result, Fn fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        result.problems << describe(std::current_exception());
        return false;
    }
}

}  // namespace

std::optional<double> changeFor(const QString& received, double due)
{
    if (received.isEmpty())
        return 0.0;
    const std::optional<double> amount = text::parseAmount(received);
    if (!amount)
        return std::nullopt;
    return *amount - due;
}

QStringList openPosAccountList(data::WorkQueries& work)
{
    ds::Dataset& accounts = work[7];
    accounts.close();
    // names only: an account's balance adds up its whole history
    accounts.setSql(QStringLiteral("SELECT BANKA_ID, BANKA_ADI FROM T_BANKA WHERE HESAP_TIP_ID = 1  ORDER BY BANKA_ID "));
    accounts.open();
    QStringList names;
    for (accounts.first(); !accounts.eof(); accounts.next())
        names << accounts.field("BANKA_ADI").asString();
    accounts.first();
    return names;
}

int posAccountByName(data::WorkQueries& work, const QString& name)
{
    ds::Dataset& accounts = work[7];
    if (!accounts.isActive())
        return 0;
    accounts.first();
    return accounts.locate(QStringLiteral("BANKA_ADI"), name) ? accounts.field("BANKA_ID").asInteger() : 0;
}

QStringList openRegisterList(data::WorkQueries& work)
{
    ds::Dataset& q = work[7];
    q.close();
    // names only: a register's balance adds up its whole history
    q.setSql(QStringLiteral("SELECT KASA_ID, KASA_ADI FROM T_KASA ORDER BY KASA_ID "));
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field("KASA_ADI").asString();
    q.first();
    return names;
}

int registerByName(data::WorkQueries& work, const QString& name)
{
    ds::Dataset& q = work[7];
    if (!q.isActive())
        return 0;
    q.first();
    return q.locate(QStringLiteral("KASA_ADI"), name) ? q.field("KASA_ID").asInteger() : 0;
}

QString checkClosedMessage()
{
    return data::checkClosedText();
}

namespace {

struct LineSums {
    QVariant tutar, iskonto, araTutar;
};

// The check's valid lines, summed as the database has them inside the closing unit.
LineSums lineSums(fb::Transaction& tr, int adisyonId)
{
    fb::Statement st(tr, QStringLiteral("SELECT SUM(TUTAR), SUM(ISKONTO_TUTAR), SUM(ARA_TUTAR) FROM T_STOK_HAREKET "
                                        "WHERE ADISYON_ID = :D_ADISYON_ID AND IPTAL_ID = 1"));
    st.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
    st.open();
    LineSums sums;
    if (st.fetch())
        sums = {st.value(0), st.value(1), st.value(2)};
    st.close();
    return sums;
}

double amountOf(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

QString dueChangedMessage(double due)
{
    return QStringLiteral("Adisyon başka bir terminalde değişti.\rYeni tutar: %1")
        .arg(text::formatNumber(due, QStringLiteral("###,###,##0.00")));
}

CashCloseResult closeCheckInCash(data::Tdm& dm, data::WorkQueries& work, int kasaId)
{
    return closeCheck(dm, work, {Tender::Kind::Cash, kasaId});
}

CashCloseResult closeCheckByCard(data::Tdm& dm, data::WorkQueries& work, int bankaId)
{
    return closeCheck(dm, work, {Tender::Kind::Card, bankaId});
}

CashCloseResult closeCheck(data::Tdm& dm, data::WorkQueries& work, const Tender& tender)
{
    const bool card = tender.kind == Tender::Kind::Card;
    CashCloseResult result;
    ds::Dataset& check = *dm.Q_Adisyon;
    if (!check.isActive() || check.isEmpty() || check.field("ADISYON_ID").isNull()) {
        result.outcome = CashCloseResult::Outcome::NotOpen;
        rereadTable(dm);
        return result;
    }
    result.adisyonId = check.field("ADISYON_ID").asInteger();
    // The closing date: now, or with the option off the check's own opening date; the movement
    // takes the same.
    const QDateTime when = dm.ayar("ADISYON_KAPANIS_TARIH") == QLatin1String("True")
                               ? QDateTime::currentDateTime()
                               : check.field("TARIH").asDateTime();
    // what the cashier was shown
    const double shown = amountOf(dm.qry_Sum->field("T_ARA_TUTAR").value());

    fb::Transaction& tr = dm.IBTransaction1;
    {
        data::UnitOfWork unit(tr);
        // Only a check that is still open; holding its row keeps other workstations' lines
        // off it until this unit ends, so the sums read next are the sums closed.
        fb::Statement hold(tr, QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI "
                                              "WHERE ADISYON_ID = :D_ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 "
                                              "AND TURU_ID = 1"));
        hold.setParameter(QStringLiteral("D_ADISYON_ID"), result.adisyonId);
        if (hold.execute() != 1) {
            unit.rollback();
            result.outcome = CashCloseResult::Outcome::NotOpen;
            rereadTable(dm);
            dm.paintCurrentTable();
            return result;
        }
        const LineSums sums = lineSums(tr, result.adisyonId);
        result.amount = amountOf(sums.araTutar);
        if (std::abs(result.amount - shown) > 0.005) {
            // A line was added, changed or cancelled elsewhere since the window opened: the
            // cashier settles the new due, not the old one.
            unit.rollback();
            result.outcome = CashCloseResult::Outcome::DueChanged;
            rereadTable(dm);
            dm.paintCurrentTable();
            return result;
        }
        fb::Statement close(tr, QStringLiteral(
            "UPDATE T_ADISYON SET TARIH_2 = :D_TARIH_2, ACIK_KAPALI = 1, TUTAR = :D_TUTAR, "
            "ISKONTO = :D_ISKONTO, ARA_TUTAR = :D_ARA_TUTAR, %1 = :D_ARA_TUTAR, TAHSILAT_ID = %2 "
            "WHERE ADISYON_ID = :D_ADISYON_ID").arg(card ? QStringLiteral("B_TUTAR") : QStringLiteral("K_TUTAR"))
            .arg(card ? 2 : 1));
        close.setParameter(QStringLiteral("D_TARIH_2"), when.isValid() ? QVariant(when) : QVariant());
        close.setParameter(QStringLiteral("D_TUTAR"), sums.tutar);
        close.setParameter(QStringLiteral("D_ISKONTO"), sums.iskonto);
        close.setParameter(QStringLiteral("D_ARA_TUTAR"), sums.araTutar);
        close.setParameter(QStringLiteral("D_ADISYON_ID"), result.adisyonId);
        close.execute();
        ds::Dataset& insert = work[6];
        insert.close();
        // the money goes to the register (cash) or the POS account (card)
        insert.setSql(card ? QStringLiteral(
            "INSERT INTO T_BANKA_HAREKET (GIREN, TARIH, TURU_ID, BANKA_ID, ISLEM_TIPI, ADISYON_ID, E_KULLANICI ) \n"
            "VALUES (:D_GIREN, :D_TARIH, 1, :D_BANKA_ID, :D_ISLEM_TIPI, :D_ADISYON_ID, :D_E_KULLANICI   ) ")
                           : QStringLiteral(
            "INSERT INTO T_KASA_HAREKET (GIREN, TARIH, TURU_ID, KASA_ID, ISLEM_TIPI, ADISYON_ID, E_KULLANICI ) \n"
            "VALUES (:D_GIREN, :D_TARIH, 1, :D_KASA_ID, :D_ISLEM_TIPI, :D_ADISYON_ID, :D_E_KULLANICI   ) "));
        insert.setParam(QStringLiteral("D_ADISYON_ID"), result.adisyonId);
        insert.setParam(QStringLiteral("D_GIREN"), result.amount);
        insert.setParam(QStringLiteral("D_ISLEM_TIPI"), QStringLiteral("ADISYON"));
        insert.setParam(card ? QStringLiteral("D_BANKA_ID") : QStringLiteral("D_KASA_ID"), tender.accountId);
        insert.setParam(QStringLiteral("D_TARIH"), when.isValid() ? QVariant(when) : QVariant());
        insert.setParam(QStringLiteral("D_E_KULLANICI"), dm.Q_Kullanici->field("KULLANICI_ADI").value());
        insert.execSql();
        unit.commit();
    }

    // The close is durable from here on; what follows can fail without undoing it.
    if (dm.flags.AyarModu == 2)
        afterCommit(result, [&] {
            dm.T_Ayar->edit();
            dm.T_Ayar->post();
            dm.commitSettings();
        });
    if (dm.ayar("NAKIT_FIS_FT") == QLatin1String("True"))
        result.printed = afterCommit(result, [&] {
            check.refreshCurrent();  // the receipt shows the check as just closed
            dm.Report.bind(dm.Q_Adisyon, dm.Q_Stok_Hareket, dm.qry_Sum);
            dm.Report.print(QStringLiteral("adisyonfisi"), "YAZICI_1");
        });
    afterCommit(result, [&] {
        rereadTable(dm);
        dm.paintCurrentTable();  // free now
    });
    return result;
}

}  // namespace sv::settlement
