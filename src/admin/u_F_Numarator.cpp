/*
 * Edits the single numbering row: for each of six kinds, a prefix text box and a counter spin box,
 * each bound to the column of dm_.T_Numarator with the same name. Opening the window drops any
 * pending edit and reopens the dataset, so it shows what the database holds now. "Kaydet" posts
 * the row, commits the main database and accepts. Every way of closing passes through done(),
 * which cancels an edit that is still pending, so typed values survive only through "Kaydet".
 */
#include "u_F_Numarator.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using sv::ui::guarded;

namespace {

// One row of controls: the label text and the two column names; each column name is also the
// object name of its control.
struct Kind {
    const char* label;
    const char* prefix;
    const char* counter;
};
// Display order: row 0 is "Stok ", row 5 is "Dekont".
const Kind kKinds[] = {{"Stok ", "M_STOK_KODU", "N_STOK_KODU"}, {"Adisyon", "M_ADISYON", "N_ADISYON"},
                       {"Kasa", "M_KASA", "N_KASA"},             {"Banka", "M_BANKA", "N_BANKA"},
                       {"Cari", "M_CARI_KODU", "N_CARI_KODU"},   {"Dekont", "M_DEKONT", "N_DEKONT"}};

}  // namespace

TF_Numarator::TF_Numarator(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Numarator"));
    setWindowTitle(QStringLiteral("Numaratör"));
    resize(420, 280);

    // the row as the database has it now: other workstations draw numbers meanwhile
    sv::ds::Dataset* numbering = dm_.T_Numarator;
    // Drops an edit left pending in the shared dataset, so the reopen starts from the stored row.
    if (numbering->isEditing())
        numbering->cancel();
    numbering->reopen();

    auto* grid = new QGridLayout;
    int row = 0;
    for (const Kind& k : kKinds) {
        grid->addWidget(new QLabel(QLatin1String(k.label), this), row, 0);
        auto* prefix = new QLineEdit(this);
        prefix->setObjectName(QLatin1String(k.prefix));
        (new sv::ui::EditBinding(prefix, numbering, QLatin1String(k.prefix)))->setMaxLength(20);
        grid->addWidget(prefix, row, 1);
        auto* counter = new QSpinBox(this);
        counter->setObjectName(QLatin1String(k.counter));
        // QSpinBox's default maximum is 99, so without this a stored number such as 1500 would be
        // clipped to 99 on display.
        counter->setRange(0, std::numeric_limits<int>::max());
        new sv::ui::SpinBinding(counter, numbering, QLatin1String(k.counter));
        grid->addWidget(counter, row, 2);
        ++row;
    }

    BitBtn1 = new QPushButton(QStringLiteral("Kaydet"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Çıkış"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setMinimumSize(90, 30);
        bottom->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &TF_Numarator::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Numarator::BitBtn1Click()
{
    // only the columns typed here are written: a number another workstation drew meanwhile stays
    dm_.T_Numarator->edit();
    dm_.T_Numarator->post();
    // Post first, then commit, in this order; accept() then closes through done(), where nothing
    // is pending any more.
    dm_.commitMain();
    accept();
}

void TF_Numarator::done(int result)
{
    // Reached from "Çıkış", the window's close button and Escape alike; after "Kaydet" the row is
    // no longer editing, so nothing is cancelled there.
    if (dm_.T_Numarator->isEditing())
        dm_.T_Numarator->cancel();
    QDialog::done(result);
}
