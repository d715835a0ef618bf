/*
 * Shows and edits this workstation's backup settings in dm_.T_Ayar: the root folder, the backup
 * folder, the counter text and the exit-backup flag, each bound to its column. Before any binding
 * exists, the constructor writes the program folder into YEDEK_1 and posts it, so every opening
 * shows the reset root. "M" starts a backup at once through runBackup. "Kaydet" calls
 * storeSettings and leaves the window open. "Çıkış" only closes and cancels nothing.
 */
#include "u_F_Yedek.h"

#include "windowkit/backuprun.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using sv::ui::guarded;

namespace {

// "Çıkışta yedek al": the program ends with a backup unless the column is exactly "False", so
// the box shows ticked for an empty column too; a click writes "True" or "False".
class ExitBackupBinding : public sv::ui::FieldBinding {
public:
    ExitBackupBinding(QCheckBox* box, sv::ds::Dataset* dataset)
        : FieldBinding(box, dataset, QStringLiteral("YEDEK_OPSIYON")), box_(box)
    {
        // Only a user click emits clicked, not setChecked, so display() updates never write back
        // to the column.
        connect(box, &QCheckBox::clicked, this,
                [this](bool checked) { write(checked ? QStringLiteral("True") : QStringLiteral("False")); });
        refresh();
    }

protected:
    // Worked cases: "False" gives an unticked box, while "" gives a ticked one. "false" in lower
    // case is also ticked, because the comparison is exact and case-sensitive.
    void display(const QVariant& value) override { box_->setChecked(value.toString() != QLatin1String("False")); }

private:
    QCheckBox* box_;
};

}  // namespace

TF_Yedek::TF_Yedek(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Yedek"));
    setWindowTitle(QStringLiteral("Yedek Ayarları"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(567, 209);

    // the root folder is the program's own, every time the window opens
    sv::ds::Dataset* ayar = dm_.T_Ayar;
    // Edit, set, post: the reset root is in the row before the bindings below first read it. On
    // Windows, a program folder "C:/Prog" is stored as "C:\Prog\".
    ayar->edit();
    ayar->field(QStringLiteral("YEDEK_1")).setValue(QDir::toNativeSeparators(dm_.programFolder() + u'/'));
    ayar->post();

    // Each line edit gets its column as its object name and a text binding to that column of
    // T_Ayar.
    auto edit = [this, ayar](const char* column) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(column));
        new sv::ui::EditBinding(e, ayar, QLatin1String(column));
        return e;
    };
    YEDEK_1 = edit("YEDEK_1");
    YEDEK_2 = edit("YEDEK_2");
    // The counter is edited as plain text, with no range check here.
    YEDEK_SAYAC = edit("YEDEK_SAYAC");
    YEDEK_SAYAC->setMaximumWidth(120);
    btn_M = new QPushButton(QStringLiteral("M"), this);
    btn_M->setObjectName(QStringLiteral("btn_M"));
    btn_M->setFixedSize(28, 24);
    btn_M->setToolTip(QStringLiteral("Şimdi yedek al"));
    YEDEK_OPSIYON = new QCheckBox(QStringLiteral("Çıkışta yedek al"), this);
    YEDEK_OPSIYON->setObjectName(QStringLiteral("YEDEK_OPSIYON"));
    // Created after the post above, so the box reflects the row as stored.
    new ExitBackupBinding(YEDEK_OPSIYON, ayar);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Kök Dizin"), this), 0, 0);
    grid->addWidget(YEDEK_1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Yedek Dizin"), this), 1, 0);
    grid->addWidget(YEDEK_2, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Sayaç"), this), 2, 0);
    grid->addWidget(YEDEK_SAYAC, 2, 1);
    grid->addWidget(btn_M, 2, 2);
    // Column 3 takes the spare width, so the folder boxes, which span columns 1 to 3, grow with
    // the window while the counter stays narrow.
    grid->setColumnStretch(3, 1);
    grid->addWidget(YEDEK_OPSIYON, 3, 1, 1, 3);

    btn_Kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btn_Kaydet->setObjectName(QStringLiteral("btn_Kaydet"));
    btn_Cikis = new QPushButton(QStringLiteral("Çıkış"), this);
    btn_Cikis->setObjectName(QStringLiteral("btn_Cikis"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QHBoxLayout(panel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    for (QPushButton* b : {btn_Kaydet, btn_Cikis}) {
        b->setAutoDefault(false);
        b->setMinimumSize(90, 30);
        bottom->addWidget(b);
    }
    // With every button off auto-default, pressing Enter in a line edit cannot trigger "M" and
    // start a backup.
    btn_M->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(panel);

    connect(btn_M, &QPushButton::clicked, this, guarded(this, &TF_Yedek::btn_MClick));
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TF_Yedek::btn_KaydetClick));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Yedek::btn_MClick()
{
    sv::windowkit::runBackup(dm_, this);
}

void TF_Yedek::btn_KaydetClick()
{
    // Stores the settings but does not close, unlike the "Kaydet" buttons of the numbering and
    // general settings windows.
    dm_.storeSettings();
}
