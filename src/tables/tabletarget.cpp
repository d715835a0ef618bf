/*
 * Builds the window that the move and merge windows share: the selected table's name, an arrow, a
 * combo of target table names, and Tamam / Çıkış. A subclass fills the combo with setTables and
 * supplies btn_TamamClick, which Tamam reaches; Çıkış only rejects. chosenTable turns the chosen
 * text back into a table id through tableByName, which looks in the list WorkQuery7 holds. The
 * combo must therefore be filled from the same read, openFreeTables or openOtherOccupiedTables,
 * that left WorkQuery7 open on that list; otherwise a shown name may not be found.
 */
#include "tabletarget.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompter.h"
#include "tablemoves.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace sv::tables {

TableTargetDialog::TableTargetDialog(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& name,
                                     const QString& caption, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(name);
    setWindowTitle(caption);
    setStyleSheet(QStringLiteral(
        "QDialog { background: #eef1f4; }"
        "QLabel, QComboBox { font-family: Tahoma, 'DejaVu Sans'; font-weight: bold; font-size: 18px; }"
        "QComboBox { min-height: 44px; padding: 0 8px; }"
        "QComboBox QAbstractItemView { font-size: 18px; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 14);
    root->setSpacing(12);

    cxDBLabel1 = new QLabel(this);
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAlignment(Qt::AlignCenter);
    cxDBLabel1->setStyleSheet(QStringLiteral("font-size: 24px; color: #1f3b57;"));
    // The label is bound to Q_Masa's MASA_ADI field, so it names whichever table Q_Masa stands on,
    // rather than a copy taken when the window opens.
    new sv::ui::LabelBinding(cxDBLabel1, dm.Q_Masa, QStringLiteral("MASA_ADI"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowForward).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignCenter);

    c_Masa = new QComboBox(this);
    c_Masa->setObjectName(QStringLiteral("c_Masa"));
    c_Masa->setEditable(false);
    c_Masa->setMinimumWidth(220);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(cxDBLabel1, 1);
    row->addWidget(Image1);
    row->addWidget(c_Masa, 1);
    root->addLayout(row);
    root->addStretch();

    btn_Tamam = new sv::ui::TouchButton(QStringLiteral("Tamam"), this);
    btn_Tamam->setObjectName(QStringLiteral("btn_Tamam"));
    btn_Cikis = new sv::ui::TouchButton(QStringLiteral("Çıkış"), this);
    btn_Cikis->setObjectName(QStringLiteral("btn_Cikis"));
    for (sv::ui::TouchButton* b : {btn_Tamam, btn_Cikis}) {
        b->setFixedSize(100, 49);
        b->setFontPointSize(12);
        b->setBold(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    btn_Tamam->setBackgroundColor(QColor(0xc8, 0xe6, 0xc9));
    btn_Cikis->setBackgroundColor(QColor(0xe0, 0xe4, 0xe8));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_Tamam);
    buttons->addWidget(btn_Cikis);
    root->addLayout(buttons);
    // A lambda calls the pure virtual btn_TamamClick, so the subclass's override runs. The call is
    // wrapped by sv::ui::guarded rather than connected directly.
    connect(btn_Tamam, &QPushButton::clicked, this, sv::ui::guarded([this] { btn_TamamClick(); }));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 190);
}

void TableTargetDialog::setTables(const QStringList& names)
{
    c_Masa->clear();
    c_Masa->addItems(names);
    // Index -1 leaves nothing chosen, so pressing Tamam straight away refuses instead of acting on
    // whatever name happens to be first in the list.
    c_Masa->setCurrentIndex(-1);
}

int TableTargetDialog::chosenTable()
{
    // There are two ways to get 0. With no choice, the index is -1 and tableByName is never asked.
    // A name that tableByName no longer finds in WorkQuery7 also gives 0. Both lead to the "Masa
    // Seçiniz!" refusal, and the caller stops on 0.
    const int masaId = c_Masa->currentIndex() < 0 ? 0 : tableByName(work_, c_Masa->currentText());
    if (masaId == 0)
        refuse(chooseTableMessage());
    return masaId;
}

void TableTargetDialog::refuse(const QString& text)
{
    // Static, so a subclass can report a refused move or merge with the same title and icon as the
    // no-choice case.
    sv::ui::prompter().message(text, QStringLiteral("hata"), sv::ui::MessageIcon::Warning);
}

}  // namespace sv::tables
