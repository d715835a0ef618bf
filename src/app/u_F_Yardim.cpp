/*
 * Shows a fixed-size about box with the program's name and a short description, closed by its
 * single button.
 */
#include "u_F_Yardim.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Yardim::TF_Yardim(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Yardim"));
    setWindowTitle(QStringLiteral("Yazılım Hakkında"));
    setFixedSize(520, 300);
    auto* title = new QLabel(QStringLiteral("Servinola V6.0"), this);
    title->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold; color: #1f3b57;"));
    auto* text = new QLabel(QStringLiteral(
        "Restoran ve kafeler için adisyon takip programı.\n\n"
        "Masa paneli, sipariş ve mutfak fişleri, nakit, kart ve cari tahsilat,\n"
        "kasa, banka ve cari hesaplar, menü ve stok, raporlar."), this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 14px;"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The Ok button is renamed "Tamam"; accepted is its only connection, which closes the dialog.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->addWidget(title);
    layout->addWidget(text, 1);
    layout->addWidget(buttons);
}
