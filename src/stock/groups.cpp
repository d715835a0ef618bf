#include "groups.h"

#include "products.h"

#include <stdexcept>

namespace sv::stock {

namespace {
const QString kSavepoint = QStringLiteral("SV_STOK_SIRA");
}

void openGroupList(data::Tdm& dm)
{
    dm.Q_Grubu->close();
    dm.Q_Grubu->setSql(QStringLiteral("select * from T_GRUBU"));
    dm.Q_Grubu->open();
    dm.flags.KayitModu = 0;
}

void deleteGroup(data::Tdm& dm)
{
    if (dm.Q_Grubu->isEmpty())
        return;
    dm.Q_Grubu->remove();
    dm.commitMain();
}

void clearGroupOrder(data::Tdm& dm)
{
    ds::Dataset* g = dm.Q_Grubu;
    for (g->first(); !g->eof(); g->next()) {
        g->edit();
        g->field("SIRA_NO").clear();
        g->post();
    }
}

bool setPosition(ds::Dataset& ds, const QString& typed)
{
    QVariant value;
    const QString t = typed.trimmed();
    if (!t.isEmpty()) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok)
            return false;
        value = n;
    }
    ds.edit();
    ds.field("SIRA_NO").setValue(value);
    return true;
}

ProductOrder::ProductOrder(data::Tdm& dm, int grubuId) : dm_(dm), grubuId_(grubuId)
{
    if (!mayEditProducts(dm))
        throw std::runtime_error(kNoProductRight.toStdString());
    ds::Dataset* s = dm.Q_Stok;
    s->close();
    s->setSql(QStringLiteral("SELECT * FROM T_STOK WHERE GRUBU_ID = :D_GRUBU_ID "));
    s->setParam(QStringLiteral("D_GRUBU_ID"), grubuId);
    s->open();
    setSavepoint();
}

ProductOrder::~ProductOrder()
{
    // Whatever stayed is durable when the window goes.
    try {
        if (dm_.Q_Stok->isEditing())
            dm_.Q_Stok->post();
        dm_.commitMain();
    } catch (...) {
    }
}

void ProductOrder::setSavepoint()
{
    dm_.IBTransaction1.start();
    dm_.IBTransaction1.savepoint(kSavepoint);
    savepoint_ = true;
}

void ProductOrder::clear()
{
    ds::Dataset* s = dm_.Q_Stok;
    for (s->first(); !s->eof(); s->next()) {
        s->edit();
        s->field("SIRA_NO").clear();
        s->post();
    }
}

void ProductOrder::save()
{
    if (dm_.Q_Stok->isEditing())
        dm_.Q_Stok->post();
    dm_.flags.KayitModu = 0;
    dm_.commitMain();
    savepoint_ = false;
}

void ProductOrder::abandon()
{
    ds::Dataset* s = dm_.Q_Stok;
    if (s->isEditing())
        s->cancel();
    if (savepoint_) {
        dm_.IBTransaction1.rollbackToSavepoint(kSavepoint);
        savepoint_ = false;
    }
    s->close();
    s->open();
    dm_.flags.KayitModu = 0;
}

}  // namespace sv::stock
