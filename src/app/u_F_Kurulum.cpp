/*
 * Implements the first-run dialog. Its two tabs either join a restaurant's server or create a
 * local restaurant, demo or empty, with an administrator password. Each button hands the typed
 * values and the workspace folder to connectToServer or createLocalRestaurant and shows the result
 * through tell. The dialog accepts only when the result is ok, so after a failure the form stays
 * filled for another try. Kapat rejects, and the caller can tell no setup was done.
 */
#include "u_F_Kurulum.h"

#include "firstrun.h"

#include "platform/ui/guard.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using sv::ui::prompter;

namespace {

// Names the field for lookup by object name; secret fields echo as a password.
QLineEdit* lineEdit(QWidget* parent, const char* name, bool secret = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (secret)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// What the operation said, the server's or the system's own words below it when there are any.
void tell(const sv::app::FirstRunResult& r)
{
    // The detail follows after a blank line ("\r\r") only when it is not empty.
    prompter().message(r.detail.isEmpty() ? r.message : r.message + QStringLiteral("\r\r") + r.detail);
}

}  // namespace

TF_Kurulum::TF_Kurulum(const QString& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      folder_(folder)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_Kurulum"));
    buildWindow();
}

void TF_Kurulum::buildWindow()
{
    setWindowTitle(QStringLiteral("Servinola - İlk Kurulum"));
    setFixedSize(640, 500);
    setStyleSheet(QStringLiteral(
        "QDialog { background: #eef2f6; }"
        "QLabel, QRadioButton { font-family: Tahoma, 'DejaVu Sans'; font-size: 14px; color: #1f3b57; }"
        "QLineEdit { font-family: Tahoma, 'DejaVu Sans'; font-size: 15px; font-weight: bold;"
        "  border: 3px solid #9aa9b8; border-radius: 4px; padding: 4px; background: white; }"
        "QLineEdit:focus { border-color: maroon; background: #fff8e7; }"
        "QTabBar::tab { font-family: Tahoma, 'DejaVu Sans'; font-size: 14px; font-weight: bold; padding: 8px 18px; }"
        "QPushButton { font-family: Tahoma, 'DejaVu Sans'; font-size: 15px; font-weight: bold;"
        "  min-height: 40px; min-width: 150px; border-radius: 6px; border: 2px solid #1f3b57; background: #f4a259; }"
        "QPushButton#btn_Kapat { background: #dfe6ee; }"));

    auto* title = new QLabel(QStringLiteral("Servinola V6.0 Adisyon Takip - İlk Kurulum"), this);
    title->setObjectName(QStringLiteral("lbl_Baslik"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(56);
    title->setStyleSheet(QStringLiteral("background: white; font-weight: bold; font-size: 19px; color: #1f3b57;"));

    auto* intro = new QLabel(QStringLiteral("Bu bilgisayarda henüz Servinola kurulmamış. Restoranın sunucusuna "
                                            "bağlanın ya da bu bilgisayarda yeni bir restoran oluşturun."),
                             this);
    intro->setWordWrap(true);

    tab_Secim = new QTabWidget(this);
    tab_Secim->setObjectName(QStringLiteral("tab_Secim"));

    auto* server = new QWidget(tab_Secim);
    // The server fields are children of the first tab page, and its form layout places them.
    edt_Sunucu = lineEdit(server, "edt_Sunucu");
    edt_Sunucu->setPlaceholderText(QStringLiteral("kasa-pc ya da 192.168.1.10"));
    edt_Yol = lineEdit(server, "edt_Yol");
    edt_Yol->setPlaceholderText(QStringLiteral("/var/lib/servinola/restoran.fdb"));
    edt_Kullanici = lineEdit(server, "edt_Kullanici");
    edt_Sifre = lineEdit(server, "edt_Sifre", true);
    btn_Baglan = new QPushButton(QStringLiteral("Bağlan ve Kaydet"), server);
    btn_Baglan->setObjectName(QStringLiteral("btn_Baglan"));
    auto* serverForm = new QFormLayout(server);
    serverForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    serverForm->setVerticalSpacing(10);
    serverForm->addRow(QStringLiteral("Sunucu :"), edt_Sunucu);
    serverForm->addRow(QStringLiteral("Veritabanı yolu :"), edt_Yol);
    serverForm->addRow(QStringLiteral("Kullanıcı :"), edt_Kullanici);
    serverForm->addRow(QStringLiteral("Şifre :"), edt_Sifre);
    serverForm->addRow(QString(), btn_Baglan);
    tab_Secim->addTab(server, QStringLiteral("Sunucuya Bağlan"));

    auto* local = new QWidget(tab_Secim);
    rb_Demo = new QRadioButton(QStringLiteral("Deneme restoranı (örnek masa ve ürünlerle)"), local);
    rb_Demo->setObjectName(QStringLiteral("rb_Demo"));
    // Demo is the default, so btn_OlusturClick passes true unless Boş is chosen; both radio
    // buttons share one parent and so exclude each other.
    rb_Demo->setChecked(true);
    rb_Bos = new QRadioButton(QStringLiteral("Boş restoran"), local);
    rb_Bos->setObjectName(QStringLiteral("rb_Bos"));
    edt_YoneticiSifre = lineEdit(local, "edt_YoneticiSifre", true);
    edt_YoneticiSifre2 = lineEdit(local, "edt_YoneticiSifre2", true);
    btn_Olustur = new QPushButton(QStringLiteral("Oluştur"), local);
    btn_Olustur->setObjectName(QStringLiteral("btn_Olustur"));
    auto* localForm = new QFormLayout(local);
    localForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    localForm->setVerticalSpacing(10);
    localForm->addRow(QString(), rb_Demo);
    localForm->addRow(QString(), rb_Bos);
    localForm->addRow(QStringLiteral("Yönetici (admin) şifresi :"), edt_YoneticiSifre);
    localForm->addRow(QStringLiteral("Şifre (tekrar) :"), edt_YoneticiSifre2);
    localForm->addRow(QString(), btn_Olustur);
    tab_Secim->addTab(local, QStringLiteral("Yeni Restoran"));

    // The folder is shown with the platform's separators.
    lbl_Klasor = new QLabel(QStringLiteral("Çalışma klasörü: %1").arg(QDir::toNativeSeparators(folder_)), this);
    lbl_Klasor->setObjectName(QStringLiteral("lbl_Klasor"));
    lbl_Klasor->setWordWrap(true);
    btn_Kapat = new QPushButton(QStringLiteral("Kapat"), this);
    btn_Kapat->setObjectName(QStringLiteral("btn_Kapat"));
    for (QPushButton* b : {btn_Baglan, btn_Olustur, btn_Kapat})
        b->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbl_Klasor, 1);
    bottom->addWidget(btn_Kapat);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 14, 20, 18);
    body->setSpacing(12);
    body->addWidget(intro);
    body->addWidget(tab_Secim, 1);
    body->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addLayout(body);

    connect(btn_Baglan, &QPushButton::clicked, this, sv::ui::guarded(this, &TF_Kurulum::btn_BaglanClick));
    connect(edt_Sifre, &QLineEdit::returnPressed, this, sv::ui::guarded(this, &TF_Kurulum::btn_BaglanClick));
    connect(btn_Olustur, &QPushButton::clicked, this, sv::ui::guarded(this, &TF_Kurulum::btn_OlusturClick));
    // Kapat rejects, so the caller sees that setup did not finish.
    connect(btn_Kapat, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kurulum::btn_BaglanClick()
{
    // The wait cursor covers the connection test, which may block on an unreachable server.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto r = sv::app::connectToServer(
        folder_, {edt_Sunucu->text(), edt_Yol->text(), edt_Kullanici->text(), edt_Sifre->text()});
    QApplication::restoreOverrideCursor();
    tell(r);
    // Only a successful result closes the dialog; otherwise the form stays as it was.
    if (r.ok)
        accept();
}

void TF_Kurulum::btn_OlusturClick()
{
    // The two passwords are compared before any work starts; two empty fields count as equal.
    if (edt_YoneticiSifre->text() != edt_YoneticiSifre2->text()) {
        prompter().message(QStringLiteral("İki şifre aynı değil."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // true for the demo restaurant, false for an empty one.
    const auto r = sv::app::createLocalRestaurant(folder_, rb_Demo->isChecked(), edt_YoneticiSifre->text());
    QApplication::restoreOverrideCursor();
    tell(r);
    if (r.ok)
        accept();
}
