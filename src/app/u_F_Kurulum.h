// TF_Kurulum: the first start on a computer without a workspace. The workstation joins a
// restaurant's server (tested before anything is saved) or gets a restaurant of its own, the
// demo restaurant or an empty one. The work is app::connectToServer / createLocalRestaurant.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TF_Kurulum : public QDialog {
    Q_OBJECT
public:
    // `folder`: where the workspace is laid out (a new or empty folder).
    explicit TF_Kurulum(const QString& folder, QWidget* parent = nullptr);

    QTabWidget* tab_Secim;
    // "Sunucuya Bağlan"
    QLineEdit* edt_Sunucu;
    QLineEdit* edt_Yol;
    QLineEdit* edt_Kullanici;
    QLineEdit* edt_Sifre;
    QPushButton* btn_Baglan;
    // "Yeni Restoran"
    QRadioButton* rb_Demo;
    QRadioButton* rb_Bos;
    QLineEdit* edt_YoneticiSifre;
    QLineEdit* edt_YoneticiSifre2;
    QPushButton* btn_Olustur;

    QLabel* lbl_Klasor;
    QPushButton* btn_Kapat;

public slots:
    void btn_BaglanClick();
    void btn_OlusturClick();

private:
    QString folder_;
    void buildWindow();
};
