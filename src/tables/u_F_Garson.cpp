/*
 * Offers every GARSON in Q_Garson in a combo, with nothing chosen at first, and keeps the window
 * up until one is picked. Tamam without a choice only warns. closeEvent ignores closing before a
 * choice, and reject is empty, so Escape does nothing. chosen() gives the text only after Tamam
 * has succeeded.
 */
#include "u_F_Garson.h"
#include "platform/ui/placement.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_Garson::TF_Garson(sv::data::Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dm_(dm)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_Garson"));
    setWindowTitle(QStringLiteral("Garson Seçiniz : "));
    setStyleSheet(QStringLiteral("QDialog { background: #f4f6f8; border: 2px solid #1f3b57; }"
                                 "QLabel, QComboBox, QPushButton { font-size: 18px; font-weight: bold; }"
                                 "QComboBox, QPushButton { min-height: 48px; }"));
    auto* label = new QLabel(QStringLiteral("Garson"));
    loo_Garson = new QComboBox;
    loo_Garson->setObjectName(QStringLiteral("loo_Garson"));
    loo_Garson->setEditable(false);
    loo_Garson->setMinimumWidth(260);
    // An already active list is reused as it stands. fetchAll follows so that the combo holds
    // every row, not just those fetched so far.
    if (!dm_.Q_Garson->isActive())
        dm_.Q_Garson->open();
    dm_.Q_Garson->fetchAll();
    const int col = dm_.Q_Garson->fieldIndex("GARSON");
    // Combo index r is Q_Garson's row r, but only the text is kept, and chosen() returns that
    // text.
    for (int row = 0; row < dm_.Q_Garson->recordCount(); ++row)
        loo_Garson->addItem(dm_.Q_Garson->value(row, col).toString());
    loo_Garson->setCurrentIndex(-1);  // a new line has no waiter yet
    btn_Tamam = new QPushButton(QStringLiteral("&Tamam"));
    btn_Tamam->setObjectName(QStringLiteral("btn_Tamam"));
    connect(btn_Tamam, &QPushButton::clicked, this, sv::ui::guarded([this] { btn_TamamClick(); }));
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(loo_Garson, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addLayout(row);
    layout->addWidget(btn_Tamam);
}

void TF_Garson::btn_TamamClick()
{
    // Index -1, set when the combo was filled, means no waiter has been picked yet.
    if (loo_Garson->currentIndex() < 0) {
        sv::ui::prompter().message(QStringLiteral("Lütfen garson seçiniz!"));
        return;
    }
    // Set before accept so that chosen() returns the text and a later close is no longer ignored.
    chosen_ = true;
    accept();
}

void TF_Garson::closeEvent(QCloseEvent* event)
{
    // Close requests before a choice are refused. Afterwards the event is left as it came and the
    // close goes ahead.
    if (!chosen_)
        event->ignore();
}
