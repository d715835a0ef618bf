#include "u_L_Kasa.h"

#include "cashregister.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "u_F_KasaC.h"
#include "u_F_KasaG.h"
#include "u_r_KasaExtre.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using sv::ui::DataGrid;
using sv::ui::guarded;
using sv::ui::MessageIcon;
using sv::ui::prompter;
namespace acc = sv::accounts;

namespace {

QIcon glyph(const QString& text, const QColor& colour)
{
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 1, 26, 26), 5, 5);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 28, 28), Qt::AlignCenter, text);
    return QIcon(pm);
}

QWidget* toolbar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(4);
    return bar;
}

}  // namespace

TL_Kasa::TL_Kasa(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Window), dm_(dm), work_(work), folder_(programFolder)
{
    setObjectName(QStringLiteral("L_Kasa"));
    setWindowTitle(QStringLiteral("Kasa Listesi"));
    setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; }"));
    resize(1000, 700);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    const QColor blue(0x2e, 0x6d, 0xa4), green(0x2e, 0x8b, 0x57), red(0xb0, 0x3a, 0x2e), grey(0x6b, 0x77, 0x85);
    QWidget* bar1 = toolbar(this);
    connect(tool(bar1, "btn_YeniKasa", "Yeni Kasa", "+", green), &QToolButton::clicked, this, guarded(this, &TL_Kasa::yeniKasa));
    connect(tool(bar1, "btn_Duzelt", "Düzelt", "✎", blue), &QToolButton::clicked, this, guarded(this, &TL_Kasa::duzelt));
    connect(tool(bar1, "btn_Sil", "Sil", "✕", red), &QToolButton::clicked, this, guarded(this, &TL_Kasa::sil));
    connect(tool(bar1, "btn_Yenile", "Yenile", "↻", blue), &QToolButton::clicked, this, guarded(this, &TL_Kasa::yenile));
    connect(tool(bar1, "btn_Yazdir", "Yazdır", "▤", grey), &QToolButton::clicked, this, guarded(this, &TL_Kasa::yazdir));
    static_cast<QHBoxLayout*>(bar1->layout())->addStretch();
    connect(tool(bar1, "btn_Cikis", "Çıkış", "↩", grey), &QToolButton::clicked, this, &QDialog::reject);
    root->addWidget(bar1);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("cxSplitter1"));
    cxGrid1 = new DataGrid(splitter);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setLayoutName(QStringLiteral("L_Kasa"));
    cxGrid1->setColumns({{"KASA_ID", "KASA NO", 70}, {"KASA_ADI", "KASA ADI", 260},
                         {"GIREN", "GİREN", 130, "###,###,##0.00"}, {"CIKAN", "ÇIKAN", 130, "###,###,##0.00"},
                         {"BAKIYE", "BAKİYE", 130, "###,###,##0.00"}});
    cxGrid1->setRowHeight(28);

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    QWidget* bar2 = toolbar(lower);
    const struct {
        const char* name;
        const char* caption;
        const char* glyph;
        QColor colour;
        int kind;
    } kinds[] = {{"btn_KasaGiris", "Kasa Giriş Fişi", "+", green, acc::CashIn},
                 {"btn_KasaCikis", "Kasa Çıkış Fişi", "−", red, acc::CashOut},
                 {"btn_Gelir", "Gelir Fişi", "+", QColor(0x1b, 0x7f, 0x79), acc::Income},
                 {"btn_Gider", "Gider Fişi", "−", QColor(0xa0, 0x52, 0x2d), acc::Expense}};
    for (const auto& k : kinds) {
        const int kind = k.kind;
        connect(tool(bar2, k.name, QString::fromUtf8(k.caption), QString::fromUtf8(k.glyph), k.colour),
                &QToolButton::clicked, this, guarded([this, kind] { yeniHareket(kind); }));
    }
    connect(tool(bar2, "btn_HareketDuzelt", "Hareket Düzelt", "✎", blue), &QToolButton::clicked, this,
            guarded(this, &TL_Kasa::hareketDuzelt));
    connect(tool(bar2, "btn_HareketSil", "Hareket Sil", "✕", red), &QToolButton::clicked, this,
            guarded(this, &TL_Kasa::hareketSil));
    auto* sep = new QFrame(bar2);
    sep->setFrameShape(QFrame::VLine);
    bar2->layout()->addWidget(sep);
    const struct {
        const char* name;
        const char* glyph;
        void (sv::ds::Dataset::*move)();
    } nav[] = {{"btn_Ilk", "⇤", &sv::ds::Dataset::first}, {"btn_Onceki", "◀", &sv::ds::Dataset::prior},
               {"btn_Sonraki", "▶", &sv::ds::Dataset::next}, {"btn_Son", "⇥", &sv::ds::Dataset::last}};
    for (const auto& n : nav) {
        auto move = n.move;
        connect(tool(bar2, n.name, QString(), QString::fromUtf8(n.glyph), grey), &QToolButton::clicked, this,
                guarded([this, move] {
                    if (dm_.Q_Kasa_Hareket->isActive())
                        (dm_.Q_Kasa_Hareket->*move)();
                }));
    }
    static_cast<QHBoxLayout*>(bar2->layout())->addStretch();
    lowerLayout->addWidget(bar2);
    cxGrid2 = new DataGrid(lower);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setLayoutName(QStringLiteral("L_KasaHareket"));
    cxGrid2->setFilterRowVisible(true);
    cxGrid2->setColumns({{"SN", {}, 60}, {"KASA_ID", {}, 60}, {"TURU", {}, 90}, {"TARIH", {}, 130, "dd.MM.yyyy HH:mm"},
                         {"FIS_NO", "FİŞ NO", 80}, {"GIREN", "GİREN", 100, "###,###,##0.00"},
                         {"CIKAN", "ÇIKAN", 100, "###,###,##0.00"}, {"ACIKLAMA", "AÇIKLAMA", 180},
                         {"ISLEM_TIPI", "İŞLEM TİPİ", 120}, {"SILME_ID"}, {"E_KULLANICI"}, {"TURU_ID"},
                         {"ADISYON_ID"}, {"CARI_ID"}, {"S_KULLANICI"}, {"S_TARIH"}, {"MODUL_ID"}});
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, guarded(this, &TL_Kasa::hareketDuzelt));
    lowerLayout->addWidget(cxGrid2, 1);
    root->addWidget(splitter, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    root->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1->addAction(QStringLiteral("Görünümü Kaydet")), &QAction::triggered, this,
            guarded(this, &TL_Kasa::gorunumuKaydet));
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Grid Başlık Özelleştir")), &QAction::triggered, this,
            [this] { cxGrid1->toggleColumnChooser(); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Başlık Kaydet")), &QAction::triggered, this,
            [this] { cxGrid1->saveLayout(folder_); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Detay Özelleştir")), &QAction::triggered, this,
            [this] { cxGrid2->toggleColumnChooser(); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Detay Kaydet")), &QAction::triggered, this,
            [this] { cxGrid2->saveLayout(folder_); });

    // FormCreate
    dm_.T_Ayar->open();
    const int height = dm_.T_Ayar->field("KASA_H").asInteger();
    dm_.Q_Kasa->open();  // its movements open with it
    cxGrid1->setDataset(dm_.Q_Kasa);
    cxGrid2->setDataset(dm_.Q_Kasa_Hareket);
    cxGrid1->restoreLayout(folder_);
    cxGrid2->restoreLayout(folder_);
    if (height > 0)
        splitter->setSizes({height, qMax(200, this->height() - height)});
}

TL_Kasa::~TL_Kasa()
{
    try {
        dm_.Q_Kasa->close();
    } catch (...) {
    }
}

void TL_Kasa::done(int result)
{
    sv::ui::runGuarded([this] { dm_.Q_Kasa->close(); });
    QDialog::done(result);
}

QToolButton* TL_Kasa::tool(QWidget* bar, const char* name, const QString& caption, const QString& glyphText,
                           const QColor& colour)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setIcon(glyph(glyphText, colour));
    b->setIconSize(QSize(28, 28));
    if (caption.isEmpty()) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFixedSize(40, 56);
    } else {
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(qMax(72, b->fontMetrics().horizontalAdvance(caption) + 16), 56);
    }
    bar->layout()->addWidget(b);
    return b;
}

void TL_Kasa::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->exec(event->globalPos());
}

void TL_Kasa::yeniKasa()
{
    try {
        acc::addRegister(dm_, prompter().input(QStringLiteral("Yeni"), QStringLiteral("Kasa"), QString()));
    } catch (...) {
        prompter().message(QStringLiteral("Hata oluştu"));
    }
}

void TL_Kasa::duzelt()
{
    if (dm_.Q_Kasa->isEmpty())
        return;
    try {
        const QString name = prompter().input(QStringLiteral("Düzelt"), QStringLiteral("Kasa"),
                                              dm_.Q_Kasa->field("KASA_ADI").asString());
        acc::renameRegister(dm_, name);
    } catch (...) {
        prompter().message(QStringLiteral("Hata oluştu"));
    }
}

void TL_Kasa::sil()
{
    if (dm_.Q_Kasa->isEmpty())
        return;
    if (acc::registerHasMovements(dm_)) {
        prompter().message(QStringLiteral("hareket gören kasa silinemez!"), QStringLiteral("Uyarı"),
                           MessageIcon::Information);
        return;
    }
    if (!prompter().question(QStringLiteral("Kasa başlığı silinecek! Onaylıyor musunuz?")))
        return;
    acc::deleteRegister(dm_);
}

void TL_Kasa::yenile()
{
    dm_.Q_Kasa_Hareket->reopen();
}

void TL_Kasa::yazdir()
{
    if (dm_.Q_Kasa->isEmpty())
        return;
    Tr_KasaExtre extre(dm_, work_, this);
    extre.exec();
}

void TL_Kasa::yeniHareket(int kind)
{
    if (dm_.Q_Kasa->isEmpty())
        return;
    acc::startMovement(dm_, kind);
    openMovement(kind);
}

void TL_Kasa::hareketDuzelt()
{
    if (dm_.Q_Kasa_Hareket->isEmpty())
        return;
    const int kind = dm_.Q_Kasa_Hareket->field("TURU_ID").asInteger();
    if (kind < acc::Income || kind > acc::CashOut)
        return;
    if (kind == acc::Income || kind == acc::Expense)
        acc::loadTypes(dm_, kind);
    openMovement(kind);
}

void TL_Kasa::openMovement(int kind)
{
    std::unique_ptr<TF_KasaFis> card;
    if (acc::isIncoming(kind))
        card = std::make_unique<TF_KasaG>(dm_, this);
    else
        card = std::make_unique<TF_KasaC>(dm_, this);
    card->setTypeBoxVisible(kind == acc::Income || kind == acc::Expense);
    card->setWindowTitle(acc::movementCaption(kind));
    card->exec();
}

void TL_Kasa::hareketSil()
{
    if (dm_.Q_Kasa_Hareket->isEmpty())
        return;
    if (acc::movementBelongsToCheck(dm_)) {
        prompter().message(QStringLiteral("Bağlı adisyonlar manuel silinemez!"), QStringLiteral("Uyarı"),
                           MessageIcon::Information);
        return;
    }
    if (!prompter().question(QStringLiteral("Hareket silinecek! Onaylıyor musunuz?")))
        return;
    acc::deleteMovement(dm_);
}

void TL_Kasa::gorunumuKaydet()
{
    dm_.T_Ayar->edit();
    dm_.T_Ayar->field("KASA_H").setValue(cxGrid1->height());
    dm_.T_Ayar->post();
    dm_.commitSettings();
}
