/*
 * Shows the selected table's surplus open checks from Q_MasaControl, which openDuplicateChecks
 * opens in the constructor, in a grid with TARIH and FIS_NO columns. Sil asks first, then hands
 * the current row's ADISYON_ID to deleteDuplicateCheck, which does the actual work.
 */
#include "u_F_Control.h"

#include "duplicatechecks.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

QString TF_Control::deleteQuestion()
{
    return QStringLiteral("Kayıt silinsin mi?");
}

TF_Control::TF_Control(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work)
{
    setObjectName(QStringLiteral("F_Control"));
    setWindowTitle(QStringLiteral("Hata Kontrol:"));
    resize(420, 300);
    auto* root = new QVBoxLayout(this);
    auto* nav = new QHBoxLayout;
    btn_Sil = sv::ui::toolButton(this, QStringLiteral("btn_Sil"), QString(), QStringLiteral("−"), QColor(0xb0, 0x3a, 0x2e));
    btn_Sil->setToolTip(QStringLiteral("Sil"));
    nav->addWidget(btn_Sil);
    nav->addStretch();
    root->addLayout(nav);
    cxGrid1 = new sv::ui::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({{"TARIH", {}, 170, "dd.MM.yyyy HH:mm:ss"}, {"FIS_NO", {}, 120}});
    root->addWidget(cxGrid1, 1);
    connect(btn_Sil, &QToolButton::clicked, this, guarded(this, &TF_Control::sil));
    // The list is opened here and only then given to the grid, so the grid starts on an open
    // dataset.
    sv::tables::openDuplicateChecks(dm_);
    cxGrid1->setDataset(dm_.Q_MasaControl);
}

void TF_Control::sil()
{
    sv::ds::Dataset* list = dm_.Q_MasaControl;
    // A closed or empty list has no current row to delete, so the user is not even asked.
    if (!list->isActive() || list->isEmpty())
        return;
    if (!prompter().question(deleteQuestion()))
        return;
    // ADISYON_ID is read from the row that is current once the question is answered. Every outcome
    // other than Deleted is shown as an information message, and the list is left as
    // deleteDuplicateCheck leaves it.
    const auto outcome = sv::tables::deleteDuplicateCheck(dm_, work_, list->field("ADISYON_ID").asInteger());
    if (outcome != sv::tables::DuplicateOutcome::Deleted)
        prompter().message(sv::tables::duplicateMessage(outcome), QStringLiteral("Uyarı"), sv::ui::MessageIcon::Information);
}
