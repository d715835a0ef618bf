/*
 * Shows a touch quantity pad for the current line of Q_Stok_Hareket, with its product name, an
 * input box, digit keys, the workstation's decimal separator, and the keys "Tamam", "SİL" and
 * "Çıkış". Each pad key inserts its caption at the box's cursor. "Tamam" and Enter in the box both
 * run btn_TamamClick, which parses the text with padQuantity and, if it is a number, passes the
 * value to setQuantity and accepts.
 */
#include "u_F_Miktar.h"
#include "platform/ui/placement.h"

#include "lineops.h"
#include "platform/text/workstation.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using sv::ui::TouchButton;

// Builds one pad key; the expanding size policy lets the keys share the grid cells evenly as the
// dialog grows.
TouchButton* TF_Miktar::key(const QString& caption, const QString& name)
{
    auto* b = new TouchButton(caption, this);
    b->setObjectName(name);
    b->setMinimumSize(84, 64);
    b->setFontPointSize(20);
    b->setBold(true);
    b->setBackgroundColor(QColor(0xf8, 0xfa, 0xfc));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setFocusPolicy(Qt::NoFocus);  // the box keeps the focus and the Enter key
    return b;
}

TF_Miktar::TF_Miktar(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_Miktar"));
    setWindowTitle(QStringLiteral("Manuel Miktar"));
    setStyleSheet(QStringLiteral("QDialog { background: #e9edf1; }"));

    // The product name is read once, when the dialog is built; later moves of Q_Stok_Hareket do
    // not change it.
    cxDBLabel1 = new QLabel(dm_.Q_Stok_Hareket->field("STOK_ADI").asString());
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAlignment(Qt::AlignCenter);
    cxDBLabel1->setWordWrap(true);
    cxDBLabel1->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #1f3b57;"));
    edt_Miktar = new QLineEdit;
    edt_Miktar->setObjectName(QStringLiteral("edt_Miktar"));
    edt_Miktar->setAlignment(Qt::AlignRight);
    edt_Miktar->setMinimumHeight(56);
    edt_Miktar->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold;"));
    // The filter catches Enter in the box; see eventFilter.
    edt_Miktar->installEventFilter(this);

    auto* pad = new QGridLayout;
    pad->setSpacing(6);
    const char* digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
    // The index gives the row as i / 3 and the column as i % 3, so the top row is 7 8 9 and the
    // bottom row is 1 2 3. For example, i = 4 is "5" at row 1, column 1.
    for (int i = 0; i < 9; ++i) {
        const QString d = QString::fromLatin1(digits[i]);
        pad->addWidget(key(d, QStringLiteral("btn_") + d), i / 3, i % 3);
    }
    // "0" spans two columns of row 3, and the separator takes the third.
    pad->addWidget(key(QStringLiteral("0"), QStringLiteral("btn_0")), 3, 0, 1, 2);
    // the workstation's decimal separator, which the box is read with
    const QString comma = sv::text::workstationLocale().decimalPoint();
    pad->addWidget(key(comma, QStringLiteral("btn_Virgul")), 3, 2);
    // This runs before "Tamam", "SİL" and "Çıkış" are created, so only the eleven pad keys get the
    // insert-caption connection.
    for (TouchButton* b : findChildren<TouchButton*>())
        connect(b, &QPushButton::clicked, this, [this, b] { edt_Miktar->insert(b->caption()); });

    btn_Tamam = key(QStringLiteral("Tamam"), QStringLiteral("btn_Tamam"));
    btn_Tamam->setBackgroundColor(QColor(0x2e, 0x7d, 0x32));
    btn_Sil = key(QStringLiteral("SİL"), QStringLiteral("btn_Sil"));
    btn_Sil->setBackgroundColor(QColor(0xf9, 0xa8, 0x25));
    btn_Cikis = key(QStringLiteral("Çıkış"), QStringLiteral("btn_Cikis"));
    btn_Cikis->setBackgroundColor(QColor(0xc6, 0x28, 0x28));
    // "Tamam" spans rows 0 and 1 of the fourth column, with "SİL" and "Çıkış" below it.
    pad->addWidget(btn_Tamam, 0, 3, 2, 1);
    pad->addWidget(btn_Sil, 2, 3);
    pad->addWidget(btn_Cikis, 3, 3);
    connect(btn_Tamam, &QPushButton::clicked, this, sv::ui::guarded(this, &TF_Miktar::btn_TamamClick));
    // "SİL" clears the whole box, not just the last character.
    connect(btn_Sil, &QPushButton::clicked, edt_Miktar, &QLineEdit::clear);
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(cxDBLabel1);
    layout->addWidget(edt_Miktar);
    layout->addLayout(pad);
    edt_Miktar->setFocus();
}

void TF_Miktar::btn_TamamClick()
{
    // A blank or whitespace-only box, such as "  ", becomes "1" in the box itself, so a quantity
    // of 1 is stored.
    if (edt_Miktar->text().trimmed().isEmpty())
        edt_Miktar->setText(QStringLiteral("1"));
    // The result is tested for emptiness: text padQuantity cannot read leaves the window open with
    // an error showing the typed text.
    const auto quantity = sv::tables::padQuantity(edt_Miktar->text());
    if (!quantity) {
        sv::ui::prompter().error(QStringLiteral("'%1' geçerli bir sayı değil").arg(edt_Miktar->text()));
        return;
    }
    // The stored value comes from the parse, not from the raw text; accept follows only after it
    // is stored.
    sv::tables::setQuantity(dm_, *quantity);
    accept();
}

bool TF_Miktar::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the box are handled; other widgets and event types fall through to the
    // base class.
    if (watched == edt_Miktar && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            sv::ui::runGuarded([this] { btn_TamamClick(); });
            // Swallowing the key keeps it away from the line edit and from the dialog's own Enter
            // handling, so "Tamam" runs exactly once.
            return true;  // swallowed
        }
    }
    return QDialog::eventFilter(watched, event);
}
