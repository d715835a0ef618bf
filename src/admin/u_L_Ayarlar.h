// TL_Ayarlar ("Genel Ayarlar"): this workstation's settings — the touch panel's look
// (T_DOKUNMATIK), the general options, the printers and the synchronisation (T_AYAR). Every
// control is bound to its column and named after it; "Kaydet" stores both rows, "Çıkış" leaves
// what was changed pending in the shared rows (the next post of the row anywhere stores it).
#pragma once

#include "data/datamodule.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

class TL_Ayarlar : public QDialog {
    Q_OBJECT
public:
    TL_Ayarlar(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QPushButton *Button1, *Button2;  // "Kaydet", "Çıkış"

    void Button1Click();

    // The printers the drop-downs offer: the system's list unless a test chose another.
    static void setPrinterListForTests(const QStringList* printers);

private:
    sv::data::Tdm& dm_;
};
