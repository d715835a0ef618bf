#include "kitchen.h"

#include "data/retry.h"
#include "stations.h"

#include "platform/report/expression.h"
#include "platform/report/template.h"

#include <QDateTime>

#include <set>
#include <vector>

namespace sv::tables {

namespace {

// Reads a row of one slot, and the current rows of the others, as the engine's filters do.
class RowContext : public report::EvalContext {
public:
    RowContext(const report::ReportData& data, int slot) : data_(data), slot_(slot) {}
    int row = 0;

    QVariant field(const report::FieldRef& ref) const override
    {
        const int slot = ref.slot >= 0 ? ref.slot : slot_;
        const report::ReportDataSource* ds = data_.slot(slot);
        if (!ds)
            return {};
        return ds->value(slot == slot_ ? row : ds->currentRow(), ref.column);
    }
    QVariant aggregate(report::Aggregate, const report::FieldRef&, const report::Term*) const override { return {}; }
    QVariant variable(report::Variable v) const override
    {
        if (v == report::Variable::Date || v == report::Variable::Time)
            return QDateTime::currentDateTime();
        return {};
    }

private:
    const report::ReportData& data_;
    int slot_;
};

// The rows of ds_Dataset2 that the template's data sections print.
std::set<int> printedLines(const report::ReportTemplate& tmpl, const report::ReportData& data)
{
    std::set<int> rows;
    const int slot = 1;
    const report::ReportDataSource* lines = data.slot(slot);
    if (!lines)
        return rows;
    for (const report::DataSection& section : tmpl.sections) {
        if (report::ReportData::slotIndex(section.source) != slot)
            continue;
        const report::Condition filter = report::compileCondition(section.filter);
        RowContext ctx(data, slot);
        for (int r = 0; r < lines->rowCount(); ++r) {
            ctx.row = r;
            if (report::evaluateCondition(filter, ctx))
                rows.insert(r);
        }
    }
    return rows;
}

}  // namespace

ReceiptTemplate receiptTemplate(Receipt receipt)
{
    switch (receipt) {
    case Receipt::Adisyon: return {QStringLiteral("adisyonfisi"), "YAZICI_1"};
    case Receipt::Mutfak: return {QStringLiteral("mutfakfisi"), "YAZICI_2"};
    case Receipt::Paket: return {QStringLiteral("paketfisi"), "YAZICI_3"};
    case Receipt::Veresiye: return {QStringLiteral("veresiyefisi"), "YAZICI_1"};
    }
    return {};
}

void bindReceipt(data::Tdm& dm, Receipt receipt)
{
    if (receipt == Receipt::Mutfak)  // the third slot keeps what it had
        dm.Report.bind(dm.Q_Adisyon, dm.Q_Stok_Hareket, dm.Report.dt_Dataset3);
    else
        dm.Report.bind(dm.Q_Adisyon, dm.Q_Stok_Hareket, dm.qry_Sum);
}

void printReceipt(data::Tdm& dm, Receipt receipt)
{
    bindReceipt(dm, receipt);
    const ReceiptTemplate t = receiptTemplate(receipt);
    dm.Report.print(t.name, t.printer);
}

namespace {

// Whether the check may still be cooked: not cancelled, not deleted (a paid check's units still
// go out). The database refuses a claim on a cancelled check too, and a cancel being stored at
// this moment elsewhere holds the check's lines, so the two never cross; reading it here only
// spares the claim.
bool claimable(fb::Transaction& tr, const QVariant& adisyonId)
{
    fb::Statement st(tr, QStringLiteral("SELECT 1 FROM T_ADISYON WHERE ADISYON_ID = :D_ADISYON_ID "
                                        "AND IPTAL_ID = 1 AND SILME_ID = 1"));
    st.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
    st.open();
    const bool found = st.fetch();
    st.close();
    return found;
}

[[noreturn]] void refuseClosed(data::Tdm& dm)
{
    dm.Q_Masa->refreshCurrent();  // the table as it is now: its check, if any, and lines
    dm.paintCurrentTable();
    throw data::Refused(data::checkClosedText());
}

int claimAndPrint(data::Tdm& dm)
{
    const ReceiptTemplate t = receiptTemplate(Receipt::Mutfak);
    const report::ReportTemplate tmpl = report::ReportTemplate::load(dm.Report.templatePath(t.name));
    ds::Dataset& shown = *dm.Q_Stok_Hareket;
    const QVariant current = shown.field(QStringLiteral("SN")).value();
    const QVariant adisyonId =
        dm.Q_Adisyon->isActive() && !dm.Q_Adisyon->isEmpty() ? dm.Q_Adisyon->field(QStringLiteral("ADISYON_ID")).value()
                                                             : QVariant();
    ds::Dataset& lines = *dm.qry_MutfakHareket;
    lines.close();
    lines.setParam(QStringLiteral("D_ADISYON_ID"), adisyonId);
    lines.setParam(QStringLiteral("D_ADISYON_ID2"), adisyonId);
    lines.setDisplayFormat(QStringLiteral("MIKTAR"), dm.ayar("MIKTAR_STRING"));
    lines.setDisplayFormat(QStringLiteral("SATIS_FIYATI"), dm.dokunmatik("STOK_STRING"));
    const int cSn = 0;  // SN, the table's first column

    // Claim first, print what was claimed, keep the claim only when the print went out: two
    // workstations never send the same unit, and a failed print sends nothing.
    data::UnitOfWork unit(dm.IBTransaction1);
    if (!adisyonId.isNull() && !claimable(dm.IBTransaction1, adisyonId)) {
        unit.rollback();
        refuseClosed(dm);
    }
    fb::Statement claim(dm.IBTransaction1,
                        QStringLiteral("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = MIKTAR WHERE SN = :D_SN AND IPTAL_ID = 1 "
                                       "AND MIKTAR IS NOT DISTINCT FROM :D_MIKTAR "
                                       "AND YAZDIR_CIKAN IS NOT DISTINCT FROM :D_CIKAN"));
    int claimed = 0;
    std::vector<SentLine> sent;  // what each claimed line sends now, for the stations' tickets
    report::ReportData data;
    for (int attempt = 1;; ++attempt) {
        // what is still to send, as the database has it now
        lines.close();
        lines.open();
        lines.fetchAll();
        dm.Report.bind(dm.Q_Adisyon, &lines, dm.Report.dt_Dataset3);
        data = dm.Report.data();  // all lines fetched, as the ticket sees them
        const int cMiktar = lines.fieldIndex(QStringLiteral("MIKTAR"));
        const int cCikan = lines.fieldIndex(QStringLiteral("YAZDIR_CIKAN"));
        fb::Savepoint round(dm.IBTransaction1);
        claimed = 0;
        sent.clear();
        bool moved = false;
        for (int row : printedLines(tmpl, data)) {
            claim.setParameter(QStringLiteral("D_SN"), lines.value(row, cSn));
            claim.setParameter(QStringLiteral("D_MIKTAR"), lines.value(row, cMiktar));
            claim.setParameter(QStringLiteral("D_CIKAN"), lines.value(row, cCikan));
            int done = 0;
            try {
                done = claim.execute();
            } catch (const fb::Error& e) {
                if (!data::isCheckClosed(e))
                    throw;
                round.rollback();
                unit.rollback();
                refuseClosed(dm);  // cancelled elsewhere meanwhile
            }
            if (done != 1) {
                moved = true;  // changed since we read it: read again
                break;
            }
            ++claimed;
            sent.push_back({lines.value(row, cSn).toInt(),
                            lines.value(row, cMiktar).toDouble() - lines.value(row, cCikan).toDouble()});
        }
        if (!moved) {
            round.release();
            break;
        }
        round.rollback();
        if (attempt == 3)
            throw data::Refused(data::lineChangedText());
    }

    // throws: the claim is undone with the unit
    if (sent.empty())
        dm.Report.print(t.name, t.printer);  // nothing new to send: the ticket says so
    else
        sendToStations(dm, sent, data, t.name);  // each station's share and ticket, with the claim
    unit.commit();

    shown.reopen();  // the database's new YAZDIR_KALAN
    if (!current.isNull())
        shown.locate(QStringLiteral("SN"), current);
    return claimed;
}

}  // namespace

int printKitchenTicket(data::Tdm& dm)
{
    // a lock met while claiming is waited out a moment: nothing is printed before the claim stands
    const int claimed = data::retryOnLockConflict(dm.IBTransaction1, [&] { return claimAndPrint(dm); });
    if (claimed > 0)
        dm.paintCurrentTable();  // new tickets: the table's order is no longer ready
    return claimed;
}

}  // namespace sv::tables
