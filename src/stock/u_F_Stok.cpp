/*
 * Builds the product card on Q_Stok's current row. Line edits, combos and a check box are bound
 * field by field to Q_Stok, alongside a picture preview, step buttons and
 * Yeni/Kaydet/Vazgec/Cikis. Q_Grubu and Q_Birim are reopened first because the unit and group
 * combos are given them as look-up sources. Without mayEditProducts, every binding is read-only
 * and the editing buttons are disabled. Code generation, the picture reference, the new row, the
 * save check and the save itself go to sv::stock functions, and closing goes through mayCloseCard.
 */
#include "u_F_Stok.h"

#include "windowkit/cardwindow.h"
#include "products.h"

#include "data/cardrules.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

namespace {

// Caption plate for the field grid: a fixed style and a minimum width of 120, so the captions line
// up in column 0.
QLabel* plate(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("background: #2f5f8f; color: white; font-weight: bold; padding: 4px 8px;"
                                    "border-radius: 3px;"));
    l->setMinimumWidth(120);
    return l;
}

// Refreshes a look-up dataset by closing and opening it. A dataset in edit is left alone so its
// pending row is not closed under it.
void reopen(sv::ds::Dataset* ds)
{
    if (ds->isEditing())
        return;
    ds->close();
    ds->open();
}

}  // namespace

TF_Stok::TF_Stok(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Stok"));
    resize(560, 440);
    choosePicture = [](QWidget* p) {
        return QFileDialog::getOpenFileName(p, QStringLiteral("Resim Seç"), QString(),
                                            QStringLiteral("Resimler (*.bmp *.png *.jpg *.jpeg)"));
    };

    sv::ds::Dataset* stok = dm_.Q_Stok;
    // The look-up sources.
    reopen(dm_.Q_Grubu);
    reopen(dm_.Q_Birim);

    // A length of 0 keeps QLineEdit's default maximum; the two price fields and the sale price use
    // it.
    auto line = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (length)
            e->setMaxLength(length);
        return e;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    cxDBTextEdit1 = line("cxDBTextEdit1", 20);
    cxDBTextEdit2 = line("cxDBTextEdit2", 50);
    cmb_StokTipi = combo("cmb_StokTipi");
    cmb_Birim = combo("cmb_Birim");
    cmb_Grubu = combo("cmb_Grubu");
    cxDBTextEdit3 = line("cxDBTextEdit3", 0);
    edt_AlisFiyati = line("edt_AlisFiyati", 0);
    edt_ResimYeri = line("edt_ResimYeri", 50);
    chk_EkMenu = new QCheckBox(QStringLiteral("Ek Menü Aç"), this);
    chk_EkMenu->setObjectName(QStringLiteral("chk_EkMenu"));
    img_Resim = new QLabel(this);
    img_Resim->setObjectName(QStringLiteral("img_Resim"));
    img_Resim->setFixedSize(96, 96);
    img_Resim->setAlignment(Qt::AlignCenter);
    img_Resim->setFrameStyle(QFrame::Box | QFrame::Plain);

    btn_Uret = sv::ui::cardButton(this, "btn_Uret", QStringLiteral("Üret"));
    btn_Resim = sv::ui::cardButton(this, "btn_Resim", QStringLiteral("Seç..."));
    // The step buttons move Q_Stok only while no row is pending. The predicate is asked again on
    // each step.
    sv::ui::cardStepButtons(this, stok, [&dm] { return !sv::data::rowPending(dm); }, btn_prev, btn_next);
    btn_Yeni = sv::ui::cardButton(this, "btn_Yeni", QStringLiteral("&Yeni"));
    sv::ui::saveCancelExitButtons(this, btn_Kaydet, btn_Vazgec, btn_Cikis);

    auto* fields = new QGridLayout;
    int row = 0;
    // Each call fills one grid row: the caption plate in column 0, the field in column 1 and an
    // optional button in column 2. It then advances row for the next caption.
    auto add = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        fields->addWidget(plate(this, caption), row, 0);
        fields->addWidget(field, row, 1);
        if (extra)
            fields->addWidget(extra, row, 2);
        ++row;
    };
    add(QStringLiteral("Stok Kodu "), cxDBTextEdit1, btn_Uret);
    add(QStringLiteral("Stok Adı "), cxDBTextEdit2);
    add(QStringLiteral("Stok Tipi"), cmb_StokTipi);
    add(QStringLiteral("Stok Birimi"), cmb_Birim);
    add(QStringLiteral("Stok Grubu *"), cmb_Grubu);
    add(QStringLiteral("Satış Fiyatı"), cxDBTextEdit3);
    add(QStringLiteral("Alış Fiyatı"), edt_AlisFiyati);
    add(QStringLiteral("Resim Yeri"), edt_ResimYeri, btn_Resim);
    // After the eight captions row is 8, so the check box sits in row 8 and the picture spans
    // column 3 from row 0 for row + 1 = 9 rows.
    fields->addWidget(chk_EkMenu, row, 1);
    fields->addWidget(img_Resim, 0, 3, row + 1, 1, Qt::AlignTop);
    fields->setColumnStretch(1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btn_prev);
    bottom->addWidget(btn_next);
    bottom->addStretch(1);
    for (QPushButton* b : {btn_Yeni, btn_Kaydet, btn_Vazgec, btn_Cikis})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(bottom);

    // The right is read once here; a change to it while the card is open is not picked up.
    const bool mayEdit = sv::stock::mayEditProducts(dm_);
    // STOK_TIPI is limited to the three listed texts. BIRIM and GRUBU are bound with Q_Birim and
    // Q_Grubu as their sources, which is why those two were reopened above. STOK_ADI is
    // upper-cased only when STOK_CASE is exactly "True".
    QList<sv::ui::FieldBinding*> bindings{
        new sv::ui::EditBinding(cxDBTextEdit1, stok, QStringLiteral("STOK_KODU")),
        (new sv::ui::EditBinding(cxDBTextEdit2, stok, QStringLiteral("STOK_ADI")))
            ->setUpperCase(dm_.ayar("STOK_CASE") == QLatin1String("True")),
        new sv::ui::ComboBinding(cmb_StokTipi, stok, QStringLiteral("STOK_TIPI"),
                                 {QStringLiteral("MAMUL"), QStringLiteral("STOK"), QStringLiteral("HAMMADDE")}),
        new sv::ui::LookupBinding(cmb_Birim, stok, QStringLiteral("BIRIM"), dm_.Q_Birim, QStringLiteral("BIRIM"),
                                  QStringLiteral("BIRIM")),
        new sv::ui::LookupBinding(cmb_Grubu, stok, QStringLiteral("GRUBU"), dm_.Q_Grubu, QStringLiteral("GRUBU"),
                                  QStringLiteral("GRUBU")),
        new sv::ui::EditBinding(cxDBTextEdit3, stok, QStringLiteral("SATIS_FIYATI")),
        new sv::ui::EditBinding(edt_AlisFiyati, stok, QStringLiteral("ALIS_FIYATI")),
        new sv::ui::EditBinding(edt_ResimYeri, stok, QStringLiteral("RESIM_YERI")),
        new sv::ui::CheckBinding(chk_EkMenu, stok, QStringLiteral("EK_MENU")),
    };
    // In read-only mode the step buttons and Vazgec/Cikis stay usable, so the user can still
    // browse rows and close.
    if (!mayEdit) {
        for (sv::ui::FieldBinding* b : bindings)
            b->setReadOnly(true);
        for (QPushButton* b : {btn_Uret, btn_Resim, btn_Yeni, btn_Kaydet})
            b->setEnabled(false);
    }

    // CardKeys watches the text fields and the combos; the check box is not watched.
    auto* keys = new sv::ui::CardKeys(this, true);
    for (QWidget* w : std::initializer_list<QWidget*>{cxDBTextEdit1, cxDBTextEdit2, cmb_StokTipi, cmb_Birim,
                                                      cmb_Grubu, cxDBTextEdit3, edt_AlisFiyati, edt_ResimYeri})
        keys->watch(w);

    // The preview follows every text change of the picture field and is drawn once now for the row
    // the card opens on.
    connect(edt_ResimYeri, &QLineEdit::textChanged, this, [this](const QString& t) { showPicture(t); });
    showPicture(edt_ResimYeri->text());

    connect(btn_Uret, &QPushButton::clicked, this, guarded(this, &TF_Stok::btn_UretClick));
    connect(btn_Resim, &QPushButton::clicked, this, guarded(this, &TF_Stok::btn_ResimClick));
    connect(btn_Yeni, &QPushButton::clicked, this, guarded(this, &TF_Stok::btn_YeniClick));
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TF_Stok::btn_KaydetClick));

    // A new row: straight to the code; otherwise to the buttons.
    (sv::data::rowPending(dm_) ? static_cast<QWidget*>(cxDBTextEdit1) : btn_Kaydet)->setFocus();
}

// picturePath resolves the reference against the program folder. An empty path clears the box with
// no text. A path that yields no image shows "Resim yok". A readable image is scaled to fit the
// box less 4 pixels with its aspect ratio kept, so the 96x96 box draws at most 92x92.
void TF_Stok::showPicture(const QString& reference)
{
    // A missing or unreadable picture only leaves the box empty.
    const QString path = sv::stock::picturePath(dm_.programFolder(), reference);
    QImage image;
    if (!path.isEmpty()) {
        QImageReader reader(path);
        image = reader.read();
    }
    if (image.isNull()) {
        img_Resim->setPixmap(QPixmap());
        img_Resim->setText(path.isEmpty() ? QString() : QStringLiteral("Resim yok"));
        return;
    }
    img_Resim->setPixmap(QPixmap::fromImage(image.scaled(img_Resim->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
}

// generateProductCode gets the code typed so far, and focus moves to the name only when it reports
// success.
void TF_Stok::btn_UretClick()
{
    if (sv::stock::generateProductCode(dm_, cxDBTextEdit1->text()))
        cxDBTextEdit2->setFocus();
}

// A cancelled dialog gives an empty name and nothing changes. pictureReference either returns the
// reference to store or returns empty with error filled in, which is shown as is.
void TF_Stok::btn_ResimClick()
{
    const QString file = choosePicture ? choosePicture(this) : QString();
    if (file.isEmpty())
        return;
    QString error;
    const QString reference = sv::stock::pictureReference(dm_.programFolder(), file, &error);
    if (reference.isEmpty()) {
        prompter().message(error);
        return;
    }
    // Q_Stok is put in edit before the field is set; the new reference stays pending until Kaydet
    // or Vazgec.
    dm_.Q_Stok->edit();
    dm_.Q_Stok->field(QStringLiteral("RESIM_YERI")).setValue(reference);
}

void TF_Stok::btn_YeniClick()
{
    // When newProductCard refuses, the user sees kNewCardRefused and focus stays where it was.
    if (!sv::stock::newProductCard(dm_)) {
        prompter().message(sv::data::kNewCardRefused);
        return;
    }
    cxDBTextEdit1->setFocus();
}

void TF_Stok::btn_KaydetClick()
{
    // checkProduct checks the code, name and sale-price texts. On failure its field picks the edit
    // to focus, and any field other than Code or Name sends focus to the sale price.
    const auto check = sv::stock::checkProduct(cxDBTextEdit1->text(), cxDBTextEdit2->text(), cxDBTextEdit3->text());
    if (!check.ok()) {
        prompter().message(check.message);
        QLineEdit* field = check.field == sv::stock::ProductField::Code   ? cxDBTextEdit1
                           : check.field == sv::stock::ProductField::Name ? cxDBTextEdit2
                                                                          : cxDBTextEdit3;
        field->setFocus();
        return;
    }
    sv::stock::saveProduct(dm_);
}

void TF_Stok::done(int result)
{
    // The card closes only when mayCloseCard agrees; this covers every way of closing the dialog.
    if (sv::windowkit::mayCloseCard(dm_, *dm_.Q_Stok))
        QDialog::done(result);
}
