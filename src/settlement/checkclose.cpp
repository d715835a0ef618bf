#include "checkclose.h"

#include "data/retry.h"

#include "platform/report/reporterror.h"
#include "platform/text/amount.h"
#include "platform/text/numbermask.h"

#include <QDateTime>

#include <functional>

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
    const std::optional<double> amount = text::parseMoney(received);
    if (!amount)
        return std::nullopt;
    return text::roundToKurus(*amount - due);
}

namespace {

// The names an account list offers, read into the work query that stays open on them. Names
// only: an account's balance adds up its whole history.
QStringList openNames(ds::Dataset& q, const QString& sql, const char* nameColumn)
{
    q.close();
    q.setSql(sql);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field(QLatin1String(nameColumn)).asString();
    q.first();
    return names;
}

// The id of the first row (in id order) of that exact name, read with a statement of its own: the
// list's work query may have been given other SQL meanwhile (a customer picked, an extract
// printed on the way). 0 for none.
int idByName(ds::Dataset& list, const QString& sql, const QString& name)
{
    fb::Statement st(list.transaction(), sql);
    st.open();
    int id = 0;
    while (id == 0 && st.fetch())
        if (st.value(1).toString() == name)
            id = st.value(0).toInt();
    st.close();
    return id;
}

}  // namespace

QStringList openPosAccountList(data::WorkQueries& work)
{
    return openNames(work[7], QStringLiteral("SELECT BANKA_ID, BANKA_ADI FROM T_BANKA WHERE HESAP_TIP_ID = 1  ORDER BY BANKA_ID "),
                     "BANKA_ADI");
}

int posAccountByName(data::WorkQueries& work, const QString& name)
{
    return idByName(work[7], QStringLiteral("SELECT BANKA_ID, BANKA_ADI FROM T_BANKA WHERE HESAP_TIP_ID = 1 ORDER BY BANKA_ID"),
                    name);
}

QStringList openRegisterList(data::WorkQueries& work)
{
    return openNames(work[7], QStringLiteral("SELECT KASA_ID, KASA_ADI FROM T_KASA ORDER BY KASA_ID "), "KASA_ADI");
}

int registerByName(data::WorkQueries& work, const QString& name)
{
    return idByName(work[7], QStringLiteral("SELECT KASA_ID, KASA_ADI FROM T_KASA ORDER BY KASA_ID"), name);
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
    // the lines are whole kuruş; their sum is too, without a binary remainder
    auto kurus = [](const QVariant& v) { return v.isNull() ? v : QVariant(text::roundToKurus(v.toDouble())); };
    if (st.fetch())
        sums = {kurus(st.value(0)), kurus(st.value(1)), kurus(st.value(2))};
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
        .arg(text::formatNumber(due, sv::text::kMoneyMask));
}

QString negativePartMessage()
{
    return QStringLiteral("Tahsilat tutarı eksi olamaz!");
}

QStringList openAllBankAccountList(data::WorkQueries& work)
{
    return openNames(work[8], QStringLiteral("SELECT BANKA_ID, BANKA_ADI FROM T_BANKA ORDER BY BANKA_ID "), "BANKA_ADI");
}

int bankAccountByName(data::WorkQueries& work, const QString& name)
{
    return idByName(work[8], QStringLiteral("SELECT BANKA_ID, BANKA_ADI FROM T_BANKA ORDER BY BANKA_ID"), name);
}

std::optional<QString> cardRemainder(const QString& cashEntry, double due)
{
    if (cashEntry.trimmed().isEmpty())
        return QString();
    const std::optional<double> cash = text::parseMoney(cashEntry);
    if (!cash)
        return std::nullopt;
    const double rest = text::roundToKurus(due - *cash);
    if (rest < 0)
        return QString();
    return text::plainAmount(rest);
}

QString noBankAccountForCardPart()
{
    return QStringLiteral("Tanımlı banka hesabı yok!\rKart tutarı için önce Banka Listesi'nden bir hesap tanımlayınız.");
}

QString noRegisterForCashPart()
{
    return QStringLiteral("Tanımlı kasa yok!\rNakit tutarı için önce Kasa Listesi'nden bir kasa tanımlayınız.");
}

SplitRequest splitPayment(const SplitEntries& e)
{
    SplitRequest r;
    if (e.cash.trimmed().isEmpty() && e.card.trimmed().isEmpty() && e.credit.trimmed().isEmpty()) {
        r.refusal = QStringLiteral("En az bir alan girilmediir");
        return r;
    }
    if (!e.credit.trimmed().isEmpty() && e.cariId.isNull()) {
        r.refusal = QStringLiteral("Cari Seçiniz!");
        return r;
    }
    // a part is booked to an account: without one it is refused, the other parts can still go
    if (!e.card.trimmed().isEmpty() && e.bankaId == 0) {
        r.refusal = noBankAccountForCardPart();
        return r;
    }
    if (!e.cash.trimmed().isEmpty() && e.kasaId == 0) {
        r.refusal = noRegisterForCashPart();
        return r;
    }
    auto part = [&](const QString& entry, int account, std::optional<Payment::Part>& out) {
        if (entry.trimmed().isEmpty())
            return true;
        const std::optional<double> amount = text::parseMoney(entry);
        if (!amount) {
            r.refusal = QStringLiteral("'%1' geçerli bir sayı değil").arg(entry);
            return false;
        }
        out = Payment::Part{account, *amount};
        return true;
    };
    std::optional<Payment::Part> cash, card, credit;
    if (!part(e.cash, e.kasaId, cash) || !part(e.card, e.bankaId, card) ||
        !part(e.credit, e.cariId.toInt(), credit))
        return r;
    r.payment = Payment::split(cash, card, credit, e.cariId);
    return r;
}

Payment Payment::inCash(int kasaId)
{
    Payment p;
    p.cash = Part{kasaId, std::nullopt};
    p.tahsilatId = 1;
    return p;
}

Payment Payment::byCard(int bankaId)
{
    Payment p;
    p.card = Part{bankaId, std::nullopt};
    p.tahsilatId = 2;
    return p;
}

Payment Payment::onAccount(int cariId)
{
    Payment p;
    p.credit = Part{cariId, std::nullopt};
    p.tahsilatId = 4;
    p.customerId = cariId;
    p.voucherWithFisNo = true;
    return p;
}

Payment Payment::split(std::optional<Part> cash, std::optional<Part> card, std::optional<Part> credit,
                       const QVariant& customerId)
{
    Payment p;
    p.cash = cash;
    p.card = card;
    p.credit = credit;
    p.tahsilatId = 3;
    p.customerId = customerId;
    return p;
}

CashCloseResult closeCheckInCash(data::Tdm& dm, data::WorkQueries& work, int kasaId)
{
    return closeCheck(dm, work, Payment::inCash(kasaId));
}

CashCloseResult closeCheckByCard(data::Tdm& dm, data::WorkQueries& work, int bankaId)
{
    return closeCheck(dm, work, Payment::byCard(bankaId));
}

namespace {

// The movement of one part: money into a register or a bank account, or a debit voucher of the
// customer.
void bookPart(data::Tdm& dm, data::WorkQueries& work, const QString& sql, const QString& accountParam, int accountId,
              double amount, int adisyonId, const QDateTime& when, bool withUser, const QString& islemTipi)
{
    ds::Dataset& insert = work[6];
    insert.close();
    insert.setSql(sql);
    insert.setParam(QStringLiteral("D_ADISYON_ID"), adisyonId);
    insert.setParam(QStringLiteral("D_GIREN"), amount);
    insert.setParam(QStringLiteral("D_ISLEM_TIPI"), islemTipi);
    insert.setParam(accountParam, accountId);
    insert.setParam(QStringLiteral("D_TARIH"), when.isValid() ? QVariant(when) : QVariant());
    if (withUser)
        insert.setParam(QStringLiteral("D_E_KULLANICI"), dm.Q_Kullanici->field("KULLANICI_ADI").value());
    insert.execSql();
}

}  // namespace

namespace {

// The check of the payment: the table's main check, or the sub-check being paid.
struct Closing {
    ds::Dataset* check;
    ds::Dataset* lines;
    ds::Dataset* sums;
    int turuId;
    QString islemTipi;
};
Closing closingOf(data::Tdm& dm, const Payment& payment)
{
    if (payment.subCheck)
        return {dm.Q_Adisyon_2, dm.Q_Stok_Hareket_2, dm.qry_Sum_2, 2, QStringLiteral("ALT-ADISYON")};
    return {dm.Q_Adisyon, dm.Q_Stok_Hareket, dm.qry_Sum, 1, QStringLiteral("ADISYON")};
}

// The close's unit: the check's totals and state and every movement, or nothing. `alsoInUnit`
// runs inside it, after the movements. True when the unit was committed (joined to an outer one
// when one is open).
bool bookClose(data::Tdm& dm, data::WorkQueries& work, const Payment& payment, CashCloseResult& result,
               const std::function<void(fb::Transaction&)>& alsoInUnit)
{
    const Closing closing = closingOf(dm, payment);
    for (const auto& part : {payment.cash, payment.card, payment.credit})
        if (part && part->amount && *part->amount < 0) {
            result.outcome = CashCloseResult::Outcome::NegativePart;
            return false;
        }
    ds::Dataset& check = *closing.check;
    if (!check.isActive() || check.isEmpty() || check.field("ADISYON_ID").isNull()) {
        result.outcome = CashCloseResult::Outcome::NotOpen;
        rereadTable(dm);
        return false;
    }
    result.adisyonId = check.field("ADISYON_ID").asInteger();
    // The closing date: now, or with the option off the check's own opening date; the movements
    // take the same.
    const QDateTime when = dm.ayar("ADISYON_KAPANIS_TARIH") == QLatin1String("True")
                               ? QDateTime::currentDateTime()
                               : check.field("TARIH").asDateTime();
    // what the cashier was shown
    const double shown = amountOf(closing.sums->field("T_ARA_TUTAR").value());

    // The settings row edited in the window (the receipt box) is kept; a sale on credit keeps it
    // before the check is touched, the others once the close stands.
    const bool creditOnly = payment.tahsilatId == 4;
    auto saveSettings = [&] { dm.storeSettings(); };
    if (creditOnly && dm.flags.AyarModu == 2)
        saveSettings();

    fb::Transaction& tr = dm.IBTransaction1;
    {
        data::UnitOfWork unit(tr);
        // Only a check that is still open; holding its row keeps other workstations' lines
        // off it until this unit ends, so the sums read next are the sums closed.
        fb::Statement hold(tr, QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI "
                                              "WHERE ADISYON_ID = :D_ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 "
                                              "AND TURU_ID = :D_TURU_ID"));
        hold.setParameter(QStringLiteral("D_ADISYON_ID"), result.adisyonId);
        hold.setParameter(QStringLiteral("D_TURU_ID"), closing.turuId);
        if (hold.execute() != 1) {
            unit.rollback();
            result.outcome = CashCloseResult::Outcome::NotOpen;
            rereadTable(dm);
            dm.paintCurrentTable();
            return false;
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
            return false;
        }
        // a part without an amount is the whole due
        auto partAmount = [&](const std::optional<Payment::Part>& part) -> QVariant {
            if (!part)
                return {};
            return part->amount ? QVariant(*part->amount) : sums.araTutar;
        };
        const QVariant cash = partAmount(payment.cash), card = partAmount(payment.card),
                       credit = partAmount(payment.credit);
        fb::Statement close(tr, QStringLiteral(
            "UPDATE T_ADISYON SET TARIH_2 = :D_TARIH_2, ACIK_KAPALI = 1, TUTAR = :D_TUTAR, "
            "ISKONTO = :D_ISKONTO, ARA_TUTAR = :D_ARA_TUTAR, K_TUTAR = :D_K_TUTAR, B_TUTAR = :D_B_TUTAR, "
            "V_TUTAR = :D_V_TUTAR, TAHSILAT_ID = :D_TAHSILAT_ID, CARI_ID = COALESCE(:D_CARI_ID, CARI_ID) "
            "WHERE ADISYON_ID = :D_ADISYON_ID"));
        close.setParameter(QStringLiteral("D_TARIH_2"), when.isValid() ? QVariant(when) : QVariant());
        close.setParameter(QStringLiteral("D_TUTAR"), sums.tutar);
        close.setParameter(QStringLiteral("D_ISKONTO"), sums.iskonto);
        close.setParameter(QStringLiteral("D_ARA_TUTAR"), sums.araTutar);
        close.setParameter(QStringLiteral("D_K_TUTAR"), cash);
        close.setParameter(QStringLiteral("D_B_TUTAR"), card);
        close.setParameter(QStringLiteral("D_V_TUTAR"), credit);
        close.setParameter(QStringLiteral("D_TAHSILAT_ID"), payment.tahsilatId);
        close.setParameter(QStringLiteral("D_CARI_ID"), payment.customerId);
        close.setParameter(QStringLiteral("D_ADISYON_ID"), result.adisyonId);
        close.execute();
        if (payment.cash)
            bookPart(dm, work, QStringLiteral(
                "INSERT INTO T_KASA_HAREKET (GIREN, TARIH, TURU_ID, KASA_ID, ISLEM_TIPI, ADISYON_ID, E_KULLANICI ) \n"
                "VALUES (:D_GIREN, :D_TARIH, 1, :D_KASA_ID, :D_ISLEM_TIPI, :D_ADISYON_ID, :D_E_KULLANICI   ) "),
                QStringLiteral("D_KASA_ID"), payment.cash->accountId, amountOf(cash), result.adisyonId, when, true,
                closing.islemTipi);
        if (payment.card)
            bookPart(dm, work, QStringLiteral(
                "INSERT INTO T_BANKA_HAREKET (GIREN, TARIH, TURU_ID, BANKA_ID, ISLEM_TIPI, ADISYON_ID, E_KULLANICI ) \n"
                "VALUES (:D_GIREN, :D_TARIH, 1, :D_BANKA_ID, :D_ISLEM_TIPI, :D_ADISYON_ID, :D_E_KULLANICI   ) "),
                QStringLiteral("D_BANKA_ID"), payment.card->accountId, amountOf(card), result.adisyonId, when, true,
                closing.islemTipi);
        if (payment.credit) {
            // a debit of the customer; the sale is theirs to pay
            bookPart(dm, work, payment.voucherWithFisNo ? QStringLiteral(
                "INSERT INTO T_DEKONT_HAREKET (TURU, GIREN, TARIH, TURU_ID, CARI_ID, ISLEM_TIPI, ADISYON_ID, FIS_NO ) \n"
                "VALUES ('Adisyon', :D_GIREN, :D_TARIH, 1, :D_CARI_ID, :D_ISLEM_TIPI, :D_ADISYON_ID, "
                "(SELECT FIS_NO FROM T_ADISYON WHERE ADISYON_ID = :D_ADISYON_ID)  ) ")
                                                          : QStringLiteral(
                "INSERT INTO T_DEKONT_HAREKET (TURU, GIREN, TARIH, TURU_ID, CARI_ID, ISLEM_TIPI, ADISYON_ID ) \n"
                "VALUES ('Adisyon', :D_GIREN, :D_TARIH, 1, :D_CARI_ID, :D_ISLEM_TIPI, :D_ADISYON_ID  ) "),
                QStringLiteral("D_CARI_ID"), payment.credit->accountId, amountOf(credit), result.adisyonId, when,
                false, closing.islemTipi);
        }
        if (alsoInUnit)
            alsoInUnit(tr);
        unit.commit();
    }
    return true;
}

// What follows a committed close; its failures are told, they undo nothing.
void afterClose(data::Tdm& dm, const Payment& payment, CashCloseResult& result)
{
    const Closing closing = closingOf(dm, payment);
    ds::Dataset& check = *closing.check;
    const bool creditOnly = payment.tahsilatId == 4;
    auto saveSettings = [&] { dm.storeSettings(); };

    // The close is durable from here on; what follows can fail without undoing it.
    if (!creditOnly && dm.flags.AyarModu == 2)
        afterCommit(result, saveSettings);
    // cash taken (a cash close, a split's cash part): the drawer opens, whatever the receipt does
    if (payment.cash)
        afterCommit(result, [&] { dm.Report.openCashDrawer(); });
    if (payment.tahsilatId != 3) {
        const char* flag = creditOnly ? "VERESIYE_FIS_FT" : "NAKIT_FIS_FT";
        int copies = 1;
        if (creditOnly) {
            bool ok = false;
            copies = dm.ayar("VERESIYE_FIS_PRINT_AD").toInt(&ok);
            if (!ok)
                copies = 0;
        }
        if (dm.ayar(flag) == QLatin1String("True") && copies > 0)
            result.printed = afterCommit(result, [&] {
                check.refreshCurrent();  // the receipt shows the check as just closed
                dm.Report.bind(closing.check, closing.lines, closing.sums);
                for (int i = 0; i < copies; ++i) {
                    if (creditOnly)
                        dm.Report.print(QStringLiteral("veresiyefisi"), "YAZICI_4");
                    else
                        dm.Report.print(QStringLiteral("adisyonfisi"), "YAZICI_1");
                }
            });
    }
    if (!payment.subCheck)
        afterCommit(result, [&] {
            rereadTable(dm);
            dm.paintCurrentTable();  // free now
        });
}

}  // namespace

CashCloseResult closeCheck(data::Tdm& dm, data::WorkQueries& work, const Payment& payment)
{
    CashCloseResult result;
    // safe to repeat: the close re-reads the check's sums inside its unit
    const bool booked = data::retryOnLockConflict(dm.IBTransaction1, [&] {
        result = CashCloseResult();
        return bookClose(dm, work, payment, result, {});
    });
    if (booked)
        afterClose(dm, payment, result);
    return result;
}

CashCloseResult paySubCheck(data::Tdm& dm, data::WorkQueries& work, tables::SubCheck& subCheck, Payment payment)
{
    payment.subCheck = true;
    CashCloseResult result;
    if (!subCheck.isOpen()) {
        result.outcome = CashCloseResult::Outcome::NotOpen;
        return result;
    }
    try {
        if (!bookClose(dm, work, payment, result, [&](fb::Transaction& tr) { subCheck.takePaidUnits(tr); }))
            return result;
    } catch (const data::Refused&) {
        // the main check was closed or changed elsewhere: nothing of the payment stays
        result.outcome = CashCloseResult::Outcome::NotOpen;
        return result;
    }
    subCheck.commitPaid();
    afterClose(dm, payment, result);
    afterCommit(result, [&] { subCheck.showPaid(work); });
    return result;
}

}  // namespace sv::settlement
