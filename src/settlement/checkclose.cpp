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

// Runs one step after the commit; a failure is told, the rest goes on. A lost connection is kept
// apart: it is not the step's failure, and the window hands it to the connection keeper.
template <class Fn>
bool afterCommit(CashCloseResult& result, Fn fn)
{
    try {
        fn();
        return true;
    } catch (const fb::Error& e) {
        if (!e.isConnectionLost())
            result.problems << e.message();
        else if (!result.connectionLost)
            result.connectionLost = std::current_exception();
    } catch (const report::ReportError& e) {
        result.problems << e.message();
    } catch (const std::exception& e) {
        result.problems << QString::fromLocal8Bit(e.what());
    } catch (...) {
        result.problems << QStringLiteral("?");
    }
    return false;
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

namespace {

// "SELECT <id>, <name> FROM <accounts> [WHERE HESAP_TIP_ID = n] ORDER BY <id>" for a part, from its
// row of the payment table (never from outside input).
QString accountSql(data::PaymentPart which, const char* trailing)
{
    const data::PaymentPartRow& part = data::paymentPart(which);
    const QString id = QLatin1String(part.accountColumn);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 ").arg(id, QLatin1String(part.accountName),
                                                              QLatin1String(part.accountTable));
    if (part.accountType)
        sql += QStringLiteral("WHERE HESAP_TIP_ID = %1 ").arg(int(*part.accountType));
    return sql + QStringLiteral("ORDER BY %1").arg(id) + QLatin1String(trailing);
}

}  // namespace

QStringList openAccountList(data::WorkQueries& work, data::PaymentPart part)
{
    return openNames(work[7], accountSql(part, " "), data::paymentPart(part).accountName);
}

int accountByName(data::WorkQueries& work, data::PaymentPart part, const QString& name)
{
    return idByName(work[7], accountSql(part, ""), name);
}

QStringList openPosAccountList(data::WorkQueries& work)
{
    return openAccountList(work, data::PaymentPart::Card);
}

int posAccountByName(data::WorkQueries& work, const QString& name)
{
    return accountByName(work, data::PaymentPart::Card, name);
}

QStringList openRegisterList(data::WorkQueries& work)
{
    return openAccountList(work, data::PaymentPart::Cash);
}

int registerByName(data::WorkQueries& work, const QString& name)
{
    return accountByName(work, data::PaymentPart::Cash, name);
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

const data::PaymentKind& Payment::kind() const
{
    if (const data::PaymentKind* k = data::paymentKind(tahsilatId))
        return *k;
    throw fb::Error(QStringLiteral("Tanımsız tahsilat türü: %1").arg(tahsilatId));
}

std::optional<Payment::Part> Payment::part(data::PaymentPart which) const
{
    const auto it = parts.find(which);
    if (it == parts.end())
        return std::nullopt;
    return it->second;
}

Payment Payment::whole(int tahsilatId, int accountId)
{
    Payment p;
    p.tahsilatId = tahsilatId;
    const data::PaymentKind& kind = p.kind();
    p.parts[kind.parts.front()] = Part{accountId, std::nullopt};
    if (kind.customer)
        p.customerId = accountId;
    return p;
}

Payment Payment::inCash(int kasaId)
{
    return whole(data::tahsilat::Nakit, kasaId);
}

Payment Payment::byCard(int bankaId)
{
    return whole(data::tahsilat::Kart, bankaId);
}

Payment Payment::onAccount(int cariId)
{
    return whole(data::tahsilat::Veresiye, cariId);
}

Payment Payment::split(std::optional<Part> cash, std::optional<Part> card, std::optional<Part> credit,
                       const QVariant& customerId)
{
    Payment p;
    if (cash)
        p.parts[data::PaymentPart::Cash] = *cash;
    if (card)
        p.parts[data::PaymentPart::Card] = *card;
    if (credit)
        p.parts[data::PaymentPart::Credit] = *credit;
    p.tahsilatId = data::tahsilat::Parcali;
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

// The movement of one part as its row says: money into a register or a bank account, or a debit
// voucher of the customer. The statement is the close's own.
void bookPart(data::Tdm& dm, fb::Transaction& tr, const data::PaymentPartRow& row, const data::PaymentKind& kind,
              int accountId, double amount, int adisyonId, const QDateTime& when, const QString& islemTipi)
{
    QStringList columns{QStringLiteral("GIREN"), QStringLiteral("TARIH"), QStringLiteral("TURU_ID"),
                        QLatin1String(row.accountColumn), QStringLiteral("ISLEM_TIPI"), QStringLiteral("ADISYON_ID")};
    QStringList values{QStringLiteral(":D_GIREN"), QStringLiteral(":D_TARIH"), QStringLiteral("1"),
                       QStringLiteral(":D_ACCOUNT"), QStringLiteral(":D_ISLEM_TIPI"), QStringLiteral(":D_ADISYON_ID")};
    if (row.turu) {
        columns.prepend(QStringLiteral("TURU"));
        values.prepend(QStringLiteral(":D_TURU"));
    }
    if (row.withUser) {
        columns << QStringLiteral("E_KULLANICI");
        values << QStringLiteral(":D_E_KULLANICI");
    }
    if (kind.customer) {
        columns << QStringLiteral("FIS_NO");
        values << QStringLiteral("(SELECT FIS_NO FROM T_ADISYON WHERE ADISYON_ID = :D_ADISYON_ID)");
    }
    fb::Statement insert(tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(QLatin1String(row.bookingTable), columns.join(QStringLiteral(", ")),
                                      values.join(QStringLiteral(", "))));
    insert.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
    insert.setParameter(QStringLiteral("D_GIREN"), amount);
    insert.setParameter(QStringLiteral("D_ISLEM_TIPI"), islemTipi);
    insert.setParameter(QStringLiteral("D_ACCOUNT"), accountId);
    insert.setParameter(QStringLiteral("D_TARIH"), when.isValid() ? QVariant(when) : QVariant());
    if (row.turu)
        insert.setParameter(QStringLiteral("D_TURU"), QLatin1String(row.turu));
    if (row.withUser)
        insert.setParameter(QStringLiteral("D_E_KULLANICI"), dm.Q_Kullanici->field("KULLANICI_ADI").value());
    insert.execute();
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
    const data::CheckModeRow& mode = data::checkMode(payment.mode);
    if (payment.mode == data::CheckMode::Sub)
        return {dm.Q_Adisyon_2, dm.Q_Stok_Hareket_2, dm.qry_Sum_2, mode.turuId, QLatin1String(mode.islemTipi)};
    return {dm.Q_Adisyon, dm.Q_Stok_Hareket, dm.qry_Sum, mode.turuId, QLatin1String(mode.islemTipi)};
}

// The close's unit: the check's totals and state and every movement, or nothing. `alsoInUnit`
// runs inside it, after the movements. True when the unit was committed (joined to an outer one
// when one is open).
bool bookClose(data::Tdm& dm, const Payment& payment, CashCloseResult& result,
               const std::function<void(fb::Transaction&)>& alsoInUnit)
{
    const Closing closing = closingOf(dm, payment);
    const data::PaymentKind& kind = payment.kind();
    for (const auto& [which, part] : payment.parts)
        if (part.amount && *part.amount < 0) {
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
    auto saveSettings = [&] { dm.storeSettings(); };
    if (kind.customer && dm.flags.AyarModu == 2)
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
        // a part without an amount is the whole due; every amount column of the table is
        // written, a part not paid as null
        QStringList set;
        QList<QVariant> amounts;
        for (const data::PaymentPartRow& row : data::paymentParts()) {
            const std::optional<Payment::Part> part = payment.part(row.part);
            set << QStringLiteral("%1 = :D_%1").arg(QLatin1String(row.amountColumn));
            amounts << (!part ? QVariant() : part->amount ? QVariant(*part->amount) : sums.araTutar);
        }
        fb::Statement close(tr, QStringLiteral(
            "UPDATE T_ADISYON SET TARIH_2 = :D_TARIH_2, ACIK_KAPALI = 1, TUTAR = :D_TUTAR, "
            "ISKONTO = :D_ISKONTO, ARA_TUTAR = :D_ARA_TUTAR, %1, "
            "TAHSILAT_ID = :D_TAHSILAT_ID, CARI_ID = COALESCE(:D_CARI_ID, CARI_ID) "
            "WHERE ADISYON_ID = :D_ADISYON_ID").arg(set.join(QStringLiteral(", "))));
        close.setParameter(QStringLiteral("D_TARIH_2"), when.isValid() ? QVariant(when) : QVariant());
        close.setParameter(QStringLiteral("D_TUTAR"), sums.tutar);
        close.setParameter(QStringLiteral("D_ISKONTO"), sums.iskonto);
        close.setParameter(QStringLiteral("D_ARA_TUTAR"), sums.araTutar);
        for (int i = 0; i < data::paymentParts().size(); ++i)
            close.setParameter(QStringLiteral("D_%1").arg(QLatin1String(data::paymentParts()[i].amountColumn)),
                               amounts[i]);
        close.setParameter(QStringLiteral("D_TAHSILAT_ID"), payment.tahsilatId);
        close.setParameter(QStringLiteral("D_CARI_ID"), payment.customerId);
        close.setParameter(QStringLiteral("D_ADISYON_ID"), result.adisyonId);
        close.execute();
        // each part's movement, in the table's order
        for (int i = 0; i < data::paymentParts().size(); ++i) {
            const data::PaymentPartRow& row = data::paymentParts()[i];
            if (const std::optional<Payment::Part> part = payment.part(row.part))
                bookPart(dm, tr, row, kind, part->accountId, amountOf(amounts[i]), result.adisyonId, when,
                         closing.islemTipi);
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
    const data::PaymentKind& kind = payment.kind();
    ds::Dataset& check = *closing.check;
    auto saveSettings = [&] { dm.storeSettings(); };

    // The close is durable from here on; what follows can fail without undoing it.
    if (!kind.customer && dm.flags.AyarModu == 2)
        afterCommit(result, saveSettings);
    // cash taken (a cash close, a split's cash part): the drawer opens, whatever the receipt does
    if (payment.part(data::PaymentPart::Cash))
        afterCommit(result, [&] { dm.Report.openCashDrawer(); });
    if (const std::optional<data::PaymentReceipt>& receipt = kind.receipt) {
        int copies = 1;
        if (receipt->copiesFrom) {
            bool ok = false;
            copies = dm.ayar(receipt->copiesFrom).toInt(&ok);
            if (!ok)
                copies = 0;
        }
        if (dm.ayar(receipt->enabledBy) == QLatin1String("True") && copies > 0)
            result.printed = afterCommit(result, [&] {
                check.refreshCurrent();  // the receipt shows the check as just closed
                dm.Report.bind(closing.check, closing.lines, closing.sums);
                for (int i = 0; i < copies; ++i)
                    dm.Report.print(QLatin1String(receipt->templateName), receipt->printer);
            });
    }
    if (payment.mode == data::CheckMode::Main)
        afterCommit(result, [&] {
            rereadTable(dm);
            dm.paintCurrentTable();  // free now
        });
}

}  // namespace

CashCloseResult closeCheck(data::Tdm& dm, data::WorkQueries& /*work*/, const Payment& payment)
{
    CashCloseResult result;
    // safe to repeat: the close re-reads the check's sums inside its unit
    const bool booked = data::retryOnLockConflict(dm.IBTransaction1, [&] {
        result = CashCloseResult();
        return bookClose(dm, payment, result, {});
    });
    if (booked)
        afterClose(dm, payment, result);
    return result;
}

CashCloseResult paySubCheck(data::Tdm& dm, data::WorkQueries& work, tables::SubCheck& subCheck, Payment payment)
{
    payment.mode = data::CheckMode::Sub;
    CashCloseResult result;
    if (!subCheck.isOpen()) {
        result.outcome = CashCloseResult::Outcome::NotOpen;
        return result;
    }
    try {
        // the sub-check's unit stays open until the payment stands: a lock is told, not waited for
        if (!data::lockConflictTold([&] {
                return bookClose(dm, payment, result, [&](fb::Transaction& tr) { subCheck.takePaidUnits(tr); });
            }))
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
