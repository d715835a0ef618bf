/*
 * Builds the user list dialog: a button bar, a grid on Q_Kullanici, and two boxes of check boxes,
 * one per right of the rights table, each bound to its column of Q_KullaniciHareket. The
 * constructor reopens the list on every user through openUserList and keeps the number of the user
 * it stood on. done() stores the ticked rights and stands on that user again, and the destructor
 * returns to that user once more. New appends a row before opening the card. Edit and delete do
 * nothing on an empty list, and delete refuses the administrator and asks before removing.
 */
#include "u_L_Kullanici.h"

#include "u_F_Kullanici.h"
#include "users.h"

#include "data/rights.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using sv::ui::guarded;
using sv::ui::prompter;

namespace {

// The rights of one box of the window, in the box's order.
std::vector<const sv::data::RightInfo*> rightsIn(sv::data::RightBox box)
{
    std::vector<const sv::data::RightInfo*> out;
    for (const sv::data::RightInfo& r : sv::data::rightsTable())
        if (r.box == box)
            out.push_back(&r);
    // The box's rights come out in ascending position, whatever their order in the rights table.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->position < b->position; });
    return out;
}

}  // namespace

TL_Kullanici::TL_Kullanici(sv::data::Tdm& dm, const QString& folder, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("L_Kullanici"));
    setWindowTitle(QStringLiteral("Kullanıcı Listesi"));
    resize(560, 600);

    btn_Yeni = sv::ui::cardButton(this, "btn_Yeni", QStringLiteral("&Yeni"));
    btn_Sil = sv::ui::cardButton(this, "btn_Sil", QStringLiteral("&Sil"));
    btn_Duzenle = sv::ui::cardButton(this, "btn_Duzenle", QStringLiteral("&Düzenle"));
    btn_Cikis = sv::ui::cardButton(this, "btn_Cikis", QStringLiteral("&Çıkış"));
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {btn_Yeni, btn_Sil, btn_Duzenle, btn_Cikis}) {
        b->setMinimumSize(90, 34);
        bar->addWidget(b);
    }
    bar->addStretch(1);

    // This runs before the grid is given the dataset, so the grid shows the reopened list of every
    // user. loggedIn_ is an invalid QVariant when the dataset was closed or empty.
    loggedIn_ = sv::admin::openUserList(dm_);
    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_Kullanici"));
    cxGrid1DBTableView1->setColumns(
        {{"KULLANICI_ID", {}, 60, {}, false}, {"KULLANICI_ADI", QStringLiteral("Kullanıcı Adı"), 260}});
    cxGrid1DBTableView1->setDataset(dm_.Q_Kullanici);
    cxGrid1DBTableView1->restoreLayout(folder);

    // Check boxes fill two columns: the i-th right goes to row i / 2, column i % 2, so the fifth
    // one (i = 4) lands in row 2, column 0. Each box is named after its column, which is how
    // right() finds it again.
    auto rightsBox = [this](const QString& title, const auto& rights) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        int i = 0;
        for (const sv::data::RightInfo* r : rights) {
            auto* c = new QCheckBox(QString::fromUtf8(r->caption), box);
            c->setObjectName(QLatin1String(r->column));
            // The binding ties the box's tick to that column of the current rights row, so moving
            // in the grid shows the rights of the newly selected user.
            new sv::ui::CheckBinding(c, dm_.Q_KullaniciHareket, QLatin1String(r->column));
            grid->addWidget(c, i / 2, i % 2);
            ++i;
        }
        return box;
    };
    auto* rights = new QHBoxLayout;
    rights->addWidget(rightsBox(QStringLiteral("Stok"), rightsIn(sv::data::RightBox::Modules)));
    rights->addWidget(rightsBox(QStringLiteral("Panel"), rightsIn(sv::data::RightBox::Panel)));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addLayout(rights);

    // Each handler goes through guarded, and the grid's double-click reaches the same edit handler
    // as the button.
    connect(btn_Yeni, &QPushButton::clicked, this, guarded(this, &TL_Kullanici::btn_YeniClick));
    connect(btn_Duzenle, &QPushButton::clicked, this, guarded(this, &TL_Kullanici::btn_DuzenleClick));
    connect(cxGrid1DBTableView1, &sv::ui::DataGrid::rowDoubleClicked, this,
            guarded(this, &TL_Kullanici::btn_DuzenleClick));
    connect(btn_Sil, &QPushButton::clicked, this, guarded(this, &TL_Kullanici::btn_SilClick));
    // QDialog::close ends in reject() and so in done(), which means leaving by Çıkış also stores
    // the rights.
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::close);

    cxGrid1DBTableView1->setFocus();
}

TL_Kullanici::~TL_Kullanici()
{
    // This is wrapped in runGuarded so that no failure escapes the destructor.
    sv::ui::runGuarded([this] { sv::admin::returnToUser(dm_, loggedIn_); });
}

// This returns null when no check box carries that column name.
QCheckBox* TL_Kullanici::right(const char* column) const
{
    return findChild<QCheckBox*>(QLatin1String(column));
}

void TL_Kullanici::openCard(const QString& caption)
{
    // The card is modal, lives on the stack and edits the current row of the same data module.
    TF_Kullanici card(dm_, this);
    card.setWindowTitle(caption);
    card.exec();
}

void TL_Kullanici::btn_YeniClick()
{
    dm_.Q_Kullanici->append();  // the data module marks the row pending
    openCard(QStringLiteral("Yeni-Kullanıcı"));
}

void TL_Kullanici::btn_DuzenleClick()
{
    // Nothing to edit; a double-click on an empty grid also ends here.
    if (dm_.Q_Kullanici->isEmpty())
        return;
    openCard(QStringLiteral("Düzelt-Kullanıcı"));
}

void TL_Kullanici::btn_SilClick()
{
    if (dm_.Q_Kullanici->isEmpty())
        return;
    // The administrator, number 1, is refused with a message before any question is asked.
    if (sv::admin::selectedIsAdministrator(dm_)) {
        prompter().message(sv::admin::kAdminNotDeletable, sv::admin::kAdminNotDeletableTitle,
                           sv::ui::MessageIcon::Information);
        return;
    }
    if (!prompter().question(sv::admin::kDeleteUserQuestion))
        return;
    sv::admin::deleteUser(dm_);
}

void TL_Kullanici::done(int result)
{
    // A failure to store is shown; the window closes all the same, the rights as they were stored.
    if (!sv::ui::runGuarded([this] { sv::admin::storeRights(dm_); }) && dm_.Q_KullaniciHareket->isEditing())
        dm_.Q_KullaniciHareket->cancel();
    // The list may be standing on another user or on an unposted new row; this cancels any such
    // edit and locates the user remembered at construction.
    sv::ui::runGuarded([this] { sv::admin::returnToUser(dm_, loggedIn_); });
    QDialog::done(result);
}
