/*
 * Describes the cash and bank accounts as two Ledger values and runs every account and movement
 * operation over whichever Ledger is passed in, so one set of functions serves both. Saving and
 * deleting a movement both go through postUnchanged. When another workstation has changed the row,
 * postUnchanged drops the edit, calls the reread callback and throws data::Refused. Deleting an
 * account runs inside a data::UnitOfWork on IBTransaction1, and a foreign-key or lock error
 * becomes false. prepareExtract builds the extract query on work query 7 and hands it, with the
 * account, to the report.
 */
#include "ledger.h"

#include <QDateTime>

#include <functional>

namespace sv::accounts {

Ledger cashLedger(data::Tdm& dm)
{
    // The braces fill Ledger in member order: accounts, movements, noun, movementTable, key,
    // nameColumn, heightSetting, extractSetting, extractTemplate. deletedRowsStored keeps its
    // default of true.
    return {dm.Q_Kasa,
            dm.Q_Kasa_Hareket,
            QStringLiteral("Kasa"),
            QStringLiteral("T_KASA_HAREKET"),
            QStringLiteral("KASA_ID"),
            QStringLiteral("KASA_ADI"),
            QStringLiteral("KASA_H"),
            QStringLiteral("KASA_EXTRE_OPSIYON"),
            QStringLiteral("kasaextre")};
}

Ledger bankLedger(data::Tdm& dm)
{
    return {dm.Q_Banka,
            dm.Q_Banka_Hareket,
            QStringLiteral("Banka"),
            QStringLiteral("T_BANKA_HAREKET"),
            QStringLiteral("BANKA_ID"),
            QStringLiteral("BANKA_ADI"),
            QStringLiteral("BANKA_H"),
            QStringLiteral("BANKA_EXTRE_OPSIYON"),
            QStringLiteral("bankaextre")};
}

bool isIncoming(int kind)
{
    // Kinds 1 and 3 give true. Kinds 2 and 4, and any other number, give false.
    return kind == Income || kind == CashIn;
}

QString movementCaption(const Ledger& ledger, int kind)
{
    switch (kind) {
    case Income: return ledger.noun + QStringLiteral(" Gelir[+]");
    case Expense: return ledger.noun + QStringLiteral(" Gider[-]");
    case CashIn: return ledger.noun + QStringLiteral(" Fişi[+]");
    case CashOut: return ledger.noun + QStringLiteral(" Fişi[-]");
    // A kind outside 1 to 4 gets an empty caption.
    default: return QString();
    }
}

bool addRegister(data::Tdm& dm, const QString& name)
{
    // The row is appended first, and storeTextOrCancel then decides whether it stays. As declared,
    // an empty name leaves no row and returns false.
    dm.Q_Kasa->append();
    return ds::storeTextOrCancel(*dm.Q_Kasa, QStringLiteral("KASA_ADI"), name);
}

bool renameRegister(data::Tdm& dm, const QString& name)
{
    dm.Q_Kasa->edit();
    return ds::storeTextOrCancel(*dm.Q_Kasa, QStringLiteral("KASA_ADI"), name);
}

void openAllBankAccounts(data::Tdm& dm)
{
    ds::Dataset& banka = *dm.Q_Banka;
    // Closing and opening again reads every row anew instead of keeping the rows already fetched.
    banka.close();
    banka.open();
}

BankCardProblem checkBankCard(data::Tdm& dm)
{
    ds::Dataset& banka = *dm.Q_Banka;
    // The name is checked before the type, so a card missing both reports NoName.
    if (banka.field("BANKA_ADI").asString().isEmpty())
        return BankCardProblem::NoName;
    if (banka.field("HESAP_TIPI").asString().isEmpty())
        return BankCardProblem::NoType;
    return BankCardProblem::None;
}

QString bankCardMessage(BankCardProblem problem)
{
    switch (problem) {
    case BankCardProblem::NoName: return QStringLiteral("Banka Adı zorunlu alandır");
    case BankCardProblem::NoType: return QStringLiteral("Hesap Tipi zorunlu alandır");
    case BankCardProblem::None: break;
    }
    // None gives an empty message.
    return {};
}

QString movementChangedText()
{
    return QStringLiteral("Bu fiş başka bir terminalde değiştirilmiş ya da silinmiş!\rListe yenilendi.");
}

// Only the foreign-key code counts here; deleteAccount checks lock conflicts separately.
bool isStillReferenced(const fb::Error& error)
{
    constexpr qint64 isc_foreign_key = 335544466;
    return error.hasCode(isc_foreign_key);
}

bool accountHasMovements(data::Tdm& dm, const Ledger& ledger)
{
    // The table and key column are pasted into the text from the Ledger, and only the account id
    // goes in as a parameter. With no SILME_ID condition, deleted movements are counted too.
    fb::Statement count(dm.IBTransaction1, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :D_ID")
                                               .arg(ledger.movementTable, ledger.key));
    count.setParameter(QStringLiteral("D_ID"), ledger.accounts->field(ledger.key).value());
    count.open();
    // No row fetched, or a count of 0, both give false.
    const bool any = count.fetch() && count.value(0).toLongLong() > 0;
    count.close();
    return any;
}

bool deleteAccount(data::Tdm& dm, const Ledger& ledger)
{
    data::UnitOfWork unit(dm.IBTransaction1);
    try {
        ledger.accounts->remove();
    } catch (const fb::Error& e) {
        // The rollback undoes the failed delete, and the reopen makes the list show the rows as
        // they are now stored.
        unit.rollback();
        ledger.accounts->reopen();
        // Any other database error is rethrown after the same rollback and re-read.
        if (isStillReferenced(e) || e.isLockConflict())
            return false;  // a movement stands on it, committed or being booked right now
        throw;
    }
    unit.commit();
    dm.commitMain();
    return true;
}

void loadTypes(data::Tdm& dm, int kind)
{
    ds::Dataset& types = *dm.Q_GelirGider;
    types.close();
    // Every kind except Income loads the expense types; kind 3, for example, would load type 2.
    types.setParam(QStringLiteral("D_TIPI_ID"), kind == Income ? Income : Expense);
    types.open();
}

void startMovement(data::Tdm& dm, const Ledger& ledger, int kind)
{
    ds::Dataset& h = *ledger.movements;
    h.append();
    h.field("TARIH").setValue(QDateTime::currentDateTime());
    h.field("TURU_ID").setValue(kind);
    // Money-in and money-out leave Q_GelirGider as it already was.
    if (kind == Income || kind == Expense)
        loadTypes(dm, kind);
}

void postUnchanged(data::Tdm& dm, ds::Dataset& movement, const std::function<void()>& reread)
{
    try {
        // Only ds::RowChanged is caught. Any other error from post passes through with the edit
        // still open.
        movement.post();
    } catch (const ds::RowChanged&) {
        movement.cancel();
        dm.flags.KayitModu = 0;
        reread();
        throw data::Refused(movementChangedText());
    }
}

void saveMovement(data::Tdm& dm, const Ledger& ledger)
{
    ds::Dataset& h = *ledger.movements;
    // A browsing row is put into edit state so that post has something to store. A row already in
    // insert or edit state is posted as it is.
    if (h.state() == ds::State::Browse)
        h.edit();
    // If the post is refused, the exception leaves here, before the flag reset and the commit
    // below.
    postUnchanged(dm, h, [&] { ledger.accounts->refreshCurrent(); });
    dm.flags.KayitModu = 0;
    dm.commitMain();
    ledger.accounts->refreshCurrent();  // fresh totals; its movements are read again with it
}

void cancelMovement(data::Tdm& dm, const Ledger& ledger)
{
    ledger.movements->cancel();
    // KayitModu goes back to 0 as after a save. MoneyCard::reject asks its question only while
    // this is 2.
    dm.flags.KayitModu = 0;
}

bool movementBelongsToCheck(const Ledger& ledger)
{
    // A non-null ADISYON_ID marks a movement booked by a check.
    return !ledger.movements->field("ADISYON_ID").isNull();
}

void deleteMovement(data::Tdm& dm, const Ledger& ledger)
{
    const data::OwnRowWork own(dm.flags);
    ds::Dataset& h = *ledger.movements;
    h.edit();
    // The row is kept, marked with SILME_ID 2, which the SILME_ID = 1 filter in prepareExtract
    // leaves out.
    h.field("SILME_ID").setValue(2);
    // The user name is cut to 20 characters.
    h.field("S_KULLANICI").setValue(dm.ayar("KULLANICI_ADI").left(20));
    h.field("S_TARIH").setValue(QDateTime::currentDateTime());
    postUnchanged(dm, h, [&] { ledger.accounts->refreshCurrent(); });
    // The movements are read again and the account refreshed before the commit; saveMovement
    // instead commits first.
    h.reopen();
    ledger.accounts->refreshCurrent();
    dm.commitMain();
}

void prepareExtract(data::Tdm& dm, data::WorkQueries& work, const Ledger& ledger, bool byDate, const QDate& start,
                    const QDate& end)
{
    ds::Dataset& q = work[7];
    // The query is closed before its SQL and parameters change.
    q.close();
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :D_ID ").arg(ledger.movementTable, ledger.key);
    if (ledger.deletedRowsStored)
        sql += QStringLiteral("AND SILME_ID = 1 ");
    if (byDate) {
        sql += QStringLiteral("AND TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ");
        q.setParam(QStringLiteral("D_TARIH_1"), QDateTime(start, QTime(0, 0)));
        // Start 1 March and end 3 March give 1 March 00:00 up to 4 March 00:00 with <=, so a
        // movement stamped exactly at 4 March 00:00 is included.
        q.setParam(QStringLiteral("D_TARIH_2"), QDateTime(end.addDays(1), QTime(0, 0)));
    }
    sql += QStringLiteral("ORDER BY TARIH  ");
    q.setSql(sql);
    q.setParam(QStringLiteral("D_ID"), ledger.accounts->field(ledger.key).value());
    q.open();
    // The report gets the account dataset and this query as its two sources.
    dm.Report.bind(ledger.accounts, &q);
}

}  // namespace sv::accounts
