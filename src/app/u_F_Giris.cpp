/*
 * Implements the login dialog. The constructor creates its own data module and a connection
 * keeper, builds the widgets and runs FormCreate. FormCreate opens the settings database, restores
 * the remembered name, fills the list from database.txt and tries the first entry. Giriş, by
 * button or by Enter in the password box, hands the choice to app::login and acts on its outcome.
 * An administrator facing an older database may upgrade, and is then logged in again through the
 * same handler. settingsOpen_ gates both login and the remember box, since both write to the
 * settings row.
 */
#include "u_F_Giris.h"
#include "platform/ui/placement.h"

#include "session.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "windowkit/connectionkeeper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

using sv::ui::prompter;

TF_Giris::TF_Giris(const QString& folder, const sv::fb::Credentials& credentials, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      folder_(folder)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_Giris"));
    // The dialog owns the data module until takeDataModule hands it over.
    dm_ = std::make_unique<sv::data::Tdm>(credentials);
    dm_->setProgramFolder(folder);
    keeper_ = std::make_unique<sv::windowkit::ConnectionKeeper>(*dm_);
    // The lambda reads c_DB at reconnect time, so it always follows the current choice rather than
    // the one at construction.
    keeper_->setReconnect([this] { dm_->connectMain(c_DB->currentText()); });
    // The widgets must exist before FormCreate fills them.
    buildWindow();
    FormCreate();
}

// keeper_ is declared after dm_, so it is destroyed first and never outlives the data module it
// watches.
TF_Giris::~TF_Giris() = default;

std::unique_ptr<sv::data::Tdm> TF_Giris::takeDataModule()
{
    // The keeper goes before the move, while dm_ is still valid.
    keeper_.reset();  // the main window keeps the connection from now on
    // Afterwards dm_ is null and loggedIn() returns false, so the caller checks loggedIn before
    // taking.
    return std::move(dm_);
}

void TF_Giris::buildWindow()
{
    setWindowTitle(QStringLiteral("Servinola - Giriş"));
    setFixedSize(770, 467);
    setStyleSheet(QStringLiteral(
        "QDialog { background: #eef2f6; }"
        "QLabel { font-family: Tahoma, 'DejaVu Sans'; font-size: 15px; color: #1f3b57; }"
        "QLineEdit, QComboBox { font-family: Tahoma, 'DejaVu Sans'; font-size: 16px; font-weight: bold;"
        "  border: 3px solid #9aa9b8; border-radius: 4px; padding: 6px; background: white; }"
        "QLineEdit:focus, QComboBox:focus { border-color: maroon; background: #fff8e7; }"
        "QCheckBox { font-family: Tahoma, 'DejaVu Sans'; font-size: 15px; }"
        "QPushButton { font-family: Tahoma, 'DejaVu Sans'; font-size: 16px; font-weight: bold;"
        "  min-height: 44px; min-width: 150px; border-radius: 6px; border: 2px solid #1f3b57; background: #f4a259; }"
        "QPushButton#Btn_Cikis { background: #dfe6ee; }"));

    auto* title = new QLabel(QStringLiteral("Servinola V6.0 Adisyon Takip"), this);
    title->setObjectName(QStringLiteral("lbl_Baslik"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(64);
    title->setStyleSheet(QStringLiteral("background: white; font-weight: bold; font-size: 19px; color: #1f3b57;"));

    c_DB = new QComboBox(this);
    c_DB->setObjectName(QStringLiteral("c_DB"));
    c_DB->setFixedWidth(601);
    // centred text: shown through a read-only line, so nothing can be typed; a touch opens the list
    c_DB->setEditable(true);
    // The combo box is editable only so that its line edit can centre the text; being read-only,
    // nothing can be typed into it.
    c_DB->lineEdit()->setReadOnly(true);
    c_DB->lineEdit()->setAlignment(Qt::AlignCenter);
    // The event filter catches presses on this line edit and opens the list instead.
    c_DB->lineEdit()->installEventFilter(this);
    edt_kullanici = new QLineEdit(this);
    edt_kullanici->setObjectName(QStringLiteral("edt_kullanici"));
    edt_sifre = new QLineEdit(this);
    edt_sifre->setObjectName(QStringLiteral("edt_sifre"));
    edt_sifre->setEchoMode(QLineEdit::Password);
    ch_BeniHatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    ch_BeniHatirla->setObjectName(QStringLiteral("ch_BeniHatirla"));
    btn_Giris = new QPushButton(QStringLiteral("Giriş"), this);
    btn_Giris->setObjectName(QStringLiteral("btn_Giris"));
    Btn_Cikis = new QPushButton(QStringLiteral("Kapat"), this);
    Btn_Cikis->setObjectName(QStringLiteral("Btn_Cikis"));
    for (QPushButton* b : {btn_Giris, Btn_Cikis}) {
        b->setAutoDefault(false);  // Enter belongs to the password box
        // Neither button may take Enter as the dialog's default either.
        b->setDefault(false);
    }

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(14);
    form->addRow(QStringLiteral("Veritabanı :"), c_DB);
    form->addRow(QStringLiteral("Kullanıcı :"), edt_kullanici);
    form->addRow(QStringLiteral("Şifre :"), edt_sifre);
    form->addRow(QString(), ch_BeniHatirla);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_Giris);
    buttons->addWidget(Btn_Cikis);
    form->addRow(QString(), buttons);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->addLayout(form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addLayout(body);
    layout->addStretch();

    connect(btn_Giris, &QPushButton::clicked, this, sv::ui::guarded([this] { btn_GirisClick(); }));
    // Clicking Giriş and pressing Enter in the password box run the same handler.
    connect(edt_sifre, &QLineEdit::returnPressed, this, sv::ui::guarded([this] { btn_GirisClick(); }));
    // close goes through closeEvent, which accepts only after a login.
    connect(Btn_Cikis, &QPushButton::clicked, this, &QDialog::close);
    connect(ch_BeniHatirla, &QCheckBox::toggled, this, sv::ui::guarded([this](bool on) {
        // bound to the settings row: stored with the next post (the login's)
        if (!settingsOpen_)
            return;
        // The row is only put in edit mode; it is posted with the login's storeSettings.
        dm_->T_Ayar->edit();
        dm_->T_Ayar->field("BENI_HATIRLA").setValue(on ? QStringLiteral("True") : QStringLiteral("False"));
    }));
}

void TF_Giris::FormCreate()
{
    sv::data::Tdm& dm = *dm_;
    // 2.–3. the settings database beside the program
    try {
        dm.openSettings(folder_ + QStringLiteral("/DB_AYAR.GDB"));
        settingsOpen_ = true;
    } catch (const sv::fb::Error& e) {
        prompter().error(QStringLiteral("DB_AYAR.GDB açılamadı:\n%1").arg(e.message()));
        // Without the settings database nothing can be stored, so Giriş is disabled and the list
        // is not loaded.
        btn_Giris->setEnabled(false);
        return;
    }
    // 4. remembered name; the password is never kept on the workstation
    if (dm.ayar("BENI_HATIRLA") == QLatin1String("True")) {
        // The blocker keeps the restored tick from firing toggled and editing T_Ayar.
        const QSignalBlocker block(ch_BeniHatirla);
        ch_BeniHatirla->setChecked(true);
        edt_kullanici->setText(dm.ayar("KULLANICI_ADI"));
        // With the name filled in, focus goes straight to the password.
        edt_sifre->setFocus();
    } else {
        edt_kullanici->setFocus();
    }
    // 5. the databases to choose from
    try {
        c_DB->addItems(sv::app::readDatabaseList(folder_));
    } catch (const sv::fb::Error& e) {
        prompter().error(e.message());
        return;
    }
    // With an empty list no connection is attempted.
    if (c_DB->count() == 0)
        return;
    for (int i = 0; i < c_DB->count(); ++i)
        c_DB->setItemData(i, Qt::AlignCenter, Qt::TextAlignmentRole);
    c_DB->setCurrentIndex(0);
    // 6. connect the first one now, so a wrong entry shows before anyone types
    try {
        // Any fb::Error here only gives a message; the user may pick another entry, since login
        // connects again anyway.
        dm.connectMain(c_DB->itemText(0));
    } catch (const sv::fb::Error&) {
        prompter().message(QStringLiteral("Database bağlantısını kontrol ediniz!"));
    }
}

void TF_Giris::btn_GirisClick()
{
    if (!settingsOpen_)
        return;
    // A lost server is thrown out of login rather than returned, so it never reaches this switch.
    const auto r = sv::app::login(*dm_, c_DB->currentText(), edt_kullanici->text(), edt_sifre->text());
    using Outcome = sv::app::LoginResult::Outcome;
    switch (r.outcome) {
    case Outcome::LoggedIn:
        accept();
        return;
    case Outcome::DatabaseError:
        prompter().message(r.message);
        // The friendly message is shown first, then the server's own words.
        prompter().error(r.detail);
        return;
    case Outcome::OlderDatabase:
        // Only the administrator is asked; answering no does nothing, and anyone else just sees
        // the message.
        if (r.canUpgrade && prompter().question(r.message))
            upgradeAndLogin();
        else if (!r.canUpgrade)
            prompter().message(r.message);
        return;
    default:
        // UnknownUser, WrongPassword and NewerDatabase only show the text.
        prompter().message(r.message);
    }
}

void TF_Giris::upgradeAndLogin()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto u = sv::app::upgradeForLogin(*dm_, c_DB->currentText(), folder_ + QStringLiteral("/DB_AYAR.GDB"));
    QApplication::restoreOverrideCursor();
    prompter().message(u.message);
    if (!u.ok)
        return;
    // the reopened settings row takes the remembered-login box as it stands
    dm_->T_Ayar->edit();
    dm_->T_Ayar->field("BENI_HATIRLA").setValue(ch_BeniHatirla->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    btn_GirisClick();
}

void TF_Giris::closeEvent(QCloseEvent* event)
{
    // The exec result follows the login state, whichever way the window is closed.
    if (loggedIn())
        accept();
    else
        reject();
    event->accept();
}

bool TF_Giris::eventFilter(QObject* watched, QEvent* event)
{
    // the database list shows its text centred in a read-only line: a touch on it opens the list
    if (watched == c_DB->lineEdit() && event->type() == QEvent::MouseButtonPress) {
        c_DB->showPopup();
        // Returning true swallows the press, so the read-only line never takes it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
