// TL_Ayarlar ("Genel Ayarlar"): this workstation's settings — the touch panel's look
// (T_DOKUNMATIK), the general options, the printers and the synchronisation (T_AYAR). Every
// control is bound to its column and named after it; "Kaydet" stores both rows, "Çıkış" leaves
// what was changed pending in the shared rows (the next post of the row anywhere stores it).
// The page "İstasyonlar" edits the kitchen stations and each product group's station on the main
// database; each of its buttons and choices is stored at once, apart from "Kaydet".
#pragma once

#include "data/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

class TL_Ayarlar : public QDialog {
    Q_OBJECT
public:
    TL_Ayarlar(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QPushButton *Button1, *Button2;  // "Kaydet", "Çıkış"

    void Button1Click();

    // "İstasyonlar": the stations (name, printer, display, warning and late minutes) and, below,
    // each product group with its station.
    QTableWidget* grd_Istasyon;
    QLineEdit* ISTASYON;
    QComboBox* YAZICI;
    QCheckBox* EKRAN;
    QSpinBox *UYARI_DK, *GEC_DK;
    QPushButton *btn_IstasyonEkle, *btn_IstasyonDegistir, *btn_IstasyonSil;
    QTableWidget* grd_GrubuIstasyon;  // column 1: a combo box of the stations per group

    void istasyonSecildi();
    void istasyonEkle();
    void istasyonDegistir();
    void istasyonSil();
    void grubuIstasyonDegisti(int groupId, QComboBox* combo);

    // The printers the drop-downs offer: the system's list unless a test chose another.
    static void setPrinterListForTests(const QStringList* printers);

private:
    sv::data::Tdm& dm_;
    QStringList printers_;
    QWidget* buildStationsPage();
    // Fills both lists from the database, standing on station `selectId` when it is there.
    void loadStations(int selectId = 0);
    int selectedStation() const;
};
