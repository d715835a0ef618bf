// TF_Giris: the login window. It creates the data module, opens this workstation's settings,
// offers the databases of database.txt and admits a user.
#pragma once

#include "data/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace sv::windowkit {
class ConnectionKeeper;
}

class TF_Giris : public QDialog {
    Q_OBJECT
public:
    TF_Giris(const QString& folder, const sv::fb::Credentials& credentials, QWidget* parent = nullptr);
    ~TF_Giris() override;

    bool loggedIn() const { return dm_ && dm_->flags.GirisDurum == 1; }
    bool settingsOpen() const { return settingsOpen_; }
    sv::data::Tdm* dm() const { return dm_.get(); }
    // The main window takes the data module over after a successful login.
    std::unique_ptr<sv::data::Tdm> takeDataModule();

    QComboBox* c_DB;
    QLineEdit* edt_kullanici;
    QLineEdit* edt_sifre;
    QCheckBox* ch_BeniHatirla;
    QPushButton* btn_Giris;
    QPushButton* Btn_Cikis;

public slots:
    void btn_GirisClick();
    void upgradeAndLogin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<sv::data::Tdm> dm_;
    // a server lost at the login: told once, the chosen database connected again meanwhile
    std::unique_ptr<sv::windowkit::ConnectionKeeper> keeper_;
    QString folder_;
    bool settingsOpen_ = false;

    void buildWindow();
    void FormCreate();
};
