#include "kitchen.h"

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

// One unit of work on the main transaction: committed at the end, rolled back to where it
// started when anything fails.
class Unit {
public:
    explicit Unit(fb::Transaction& tr) : tr_(tr) { tr_.savepoint(kName); }
    ~Unit()
    {
        if (!done_) {
            try {
                tr_.rollbackToSavepoint(kName);
            } catch (...) {
            }
        }
    }
    void commit()
    {
        tr_.releaseSavepoint(kName);
        tr_.commitRetaining();
        done_ = true;
    }

private:
    static inline const QString kName = QStringLiteral("SV_MUTFAK_FISI");
    fb::Transaction& tr_;
    bool done_ = false;
};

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

int printKitchenTicket(data::Tdm& dm)
{
    const ReceiptTemplate t = receiptTemplate(Receipt::Mutfak);
    bindReceipt(dm, Receipt::Mutfak);
    const report::ReportData data = dm.Report.data();  // all lines fetched, as the ticket sees them
    const report::ReportTemplate tmpl = report::ReportTemplate::load(dm.Report.templatePath(t.name));

    // What this ticket prints, with the quantity it prints it at.
    ds::Dataset& lines = *dm.Q_Stok_Hareket;
    const int cSn = lines.fieldIndex(QStringLiteral("SN")), cMiktar = lines.fieldIndex(QStringLiteral("MIKTAR"));
    std::vector<std::pair<QVariant, QVariant>> printed;  // SN, MIKTAR
    for (int row : printedLines(tmpl, data))
        printed.emplace_back(lines.value(row, cSn), lines.value(row, cMiktar));

    dm.Report.print(t.name, t.printer);  // throws: nothing is marked

    const QVariant current = lines.field(QStringLiteral("SN")).value();
    {
        Unit unit(dm.IBTransaction1);
        fb::Statement mark(dm.IBTransaction1,
                           QStringLiteral("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = :D_MIKTAR WHERE SN = :D_SN"));
        for (const auto& [sn, miktar] : printed) {
            mark.setParameter(QStringLiteral("D_MIKTAR"), miktar);
            mark.setParameter(QStringLiteral("D_SN"), sn);
            mark.execute();
        }
        unit.commit();
    }
    lines.reopen();  // the database's new YAZDIR_KALAN
    lines.locate(QStringLiteral("SN"), current);
    return int(printed.size());
}

}  // namespace sv::tables
