/*
 * Log report window: the shared period dialog plus a four-way kind group above the dates. The
 * chosen kind selects both the data that is prepared and the template that is shown.
 */
#include "u_r_LOG.h"

Tr_LOG::Tr_LOG(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TrPeriodBase(dm, work, QStringLiteral("SATISANALIZ_RAPOR_OP"), QString(), parent)
{
    setObjectName(QStringLiteral("r_LOG"));
    setWindowTitle(QStringLiteral("Log Raporları"));
    cxRadioGroup1 = new sv::ui::RadioGroup(QStringLiteral("Opsiyon"),
                                           {QStringLiteral("İptal Adisyonlar"), QStringLiteral("Silinen Adisyonlar"),
                                            QStringLiteral("Silinen Kasa Fişleri"),
                                            QStringLiteral("Değiştirilen Adisyonlar")},
                                           1, this);
    cxRadioGroup1->setObjectName(QStringLiteral("cxRadioGroup1"));
    // Setting the index to -1 leaves no kind chosen on opening, so kind() yields LogKind::None.
    cxRadioGroup1->setItemIndex(-1);
    top()->addWidget(cxRadioGroup1);
}

sv::reports::LogKind Tr_LOG::kind() const
{
    const int i = cxRadioGroup1->itemIndex();
    // Indices 0 to 3 map to the kinds in the order listed; any other index, including -1, gives
    // None.
    return i >= 0 && i <= 3 ? sv::reports::LogKind(i) : sv::reports::LogKind::None;
}

bool Tr_LOG::prepare()
{
    return sv::reports::prepareLog(dm_, work_, kind(), period());
}
