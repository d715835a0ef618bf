/*
 * Builds the saved-checks window: an upper grid of check headers on dm.qry_Adisyon and a lower
 * grid of their lines on dm.qry_StokHareket, with a button bar between them. The window reads
 * nothing itself. Listing, totals, deletion and copying are left to the sv::settlement functions,
 * and the window only asks the questions and reports the outcome each one returns. The footer
 * totals are refilled from savedCheckTotals whenever the list query opens. The header grid's
 * height comes from the ADISYON_H setting, and gorunumuKaydet stores it back. The list query is
 * closed by done or, if done never ran, by the destructor; closed_ records which one did it.
 */
#include "u_L_KayitliAdisyonlar.h"

#include "savedchecks.h"
#include "data/payments.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"
#include "windowkit/reporting.h"

#include <QHBoxLayout>
#include <QToolButton>

using sv::ui::DataGrid;
using sv::ui::guarded;
using sv::ui::MessageIcon;
using sv::ui::prompter;
namespace st = sv::settlement;

namespace {
// One template name serves both the reprint and the design action, so a layout designed here is
// the one that prints.
const QString kTemplate = QStringLiteral("hesapfisi");

// Cancelled rows in red (bold in the header grid), the others alternately white and silver.
DataGrid::RowStyleFunction cancelledInRed(sv::ds::Dataset* ds, bool bold)
{
    // The IPTAL_ID index is looked up on each call. A dataset without that column gets only the
    // stripes.
    return [ds, bold](int row) {
        DataGrid::RowStyle s;
        // Stripes by row index: row 0 is white, row 1 silver, row 2 white again.
        s.background = row % 2 ? QColor(0xc0, 0xc0, 0xc0) : QColor(Qt::white);
        const int iptal = ds->fieldIndex(QStringLiteral("IPTAL_ID"));
        // Only IPTAL_ID 2 is drawn as cancelled. Any other value keeps the default text color.
        if (iptal >= 0 && ds->value(row, iptal).toInt() == 2) {
            s.foreground = Qt::red;
            s.bold = bold;
        }
        return s;
    };
}
}  // namespace

TL_KayitliAdisyonlar::TL_KayitliAdisyonlar(sv::data::Tdm& dm, sv::data::WorkQueries& work, bool fromPanel,
                                           QWidget* parent)
    : MasterDetailList(parent, QStringLiteral("L_KayitliAdisyonlar"), QStringLiteral("Kayıtlı Adisyonlar"),
                       QSize(1100, 720)),
      dm_(dm), work_(work), fromPanel_(fromPanel)
{
    // The lambda gives checkBar to the grid builder as the upper part's extra widget. The connects
    // below use the buttons it creates.
    addGrids(dm_.programFolder(), QStringLiteral("L_Adisyon"), QStringLiteral("L_AdisyonHareket"),
             [this](QWidget* upper) { return checkBar(upper); });
    cxGrid1->setFilterRowVisible(true);
    // the payment parts' amount columns, as the payment table lists them, after the sums
    QList<sv::ui::GridColumn> columns{{"TURU", {}, 90}, {"MASA_ADI", {}, 110},
                                      {"TARIH", "ACILIS", 130, "dd.MM.yyyy HH:mm"},
                                      {"TARIH_2", "KAPANIS", 130, "dd.MM.yyyy HH:mm"}, {"FIS_NO", {}, 70},
                                      {"ISKONTO", {}, 90, sv::text::kMoneyMask}, {"TUTAR", {}, 100, sv::text::kMoneyMask},
                                      {"ARA_TUTAR", {}, 100, sv::text::kMoneyMask}};
    // Collects every money column that gets a footer: these three fixed ones, plus one for each
    // payment part below.
    QStringList sums{QStringLiteral("ISKONTO"), QStringLiteral("TUTAR"), QStringLiteral("ARA_TUTAR")};
    // Each payment part adds one money column after ARA_TUTAR and before ACIKLAMA, and its column
    // is summed as well. With two parts, the grid gets two extra columns and five footer sums.
    for (const sv::data::PaymentPartRow& part : sv::data::paymentParts()) {
        columns.append({QLatin1String(part.amountColumn), QString::fromUtf8(part.caption), 100, sv::text::kMoneyMask});
        sums << QLatin1String(part.amountColumn);
    }
    columns << QList<sv::ui::GridColumn>{{"ACIKLAMA", {}, 160}, {"TAHSILAT_ID"}, {"TAHSILAT_TURU"}, {"MASA_ID"},
                                         {"TURU_ID"}, {"ACIK_KAPALI"}, {"CARI_ID"}, {"ADISYON_ID"}, {"IPTAL_ID"},
                                         {"E_KULLANICI"}, {"SILME_ID"}, {"S_KULLANICI"}, {"S_TARIH"},
                                         {"I_KULLANICI"}, {"I_GARSON"}};
    cxGrid1->setColumns(columns);
    for (const QString& sum : sums)
        cxGrid1->setFooterSum(sum, sv::text::kMoneyMask);
    // Header rows that are cancelled are red and bold. The lines grid below uses red only.
    cxGrid1->setRowStyle(cancelledInRed(dm.qry_Adisyon, true));

    cxGrid2->setFilterRowVisible(true);
    cxGrid2->setColumns({{"SN", {}, 60}, {"MASA_ID"}, {"STOK_ID"}, {"ACIK_KAPALI"}, {"IPTAL_ID"}, {"FATURA_ID"},
                         {"SATIS_FIYATI", {}, 90}, {"MIKTAR", {}, 70}, {"TUTAR", {}, 90}, {"ISKONTO", {}, 80},
                         {"ISKONTO_TUTAR", {}, 90}, {"ARA_TUTAR", {}, 90}, {"DEGISEN_MIKTAR_ACIKLAMA"},
                         {"ADISYON_ID"}, {"TARIH", {}, 130, "dd.MM.yyyy HH:mm"}, {"E_KULLANICI"}, {"I_KULLANICI"},
                         {"S_KULLANICI"}, {"S_TARIH"}, {"I_GARSON"}, {"STOK_ADI", {}, 180}, {"MUTFAK_ACIKLAMA"},
                         {"EK_MENU"}, {"YAZDIR_KALAN"}, {"YAZDIR_CIKAN"}, {"SN_TUT"}, {"GARSON"}, {"GARSON_ID"}});
    cxGrid2->setRowStyle(cancelledInRed(dm.qry_StokHareket, false));
    splitter->setStretchFactor(0, 0);  // the header grid keeps its height; the lines take the rest
    splitter->setStretchFactor(1, 1);

    PopupMenu1->addSeparator();
    // The design entry binds the same two datasets as the reprint, so the designer works on the
    // current check and its lines.
    connect(PopupMenu1->addAction(QStringLiteral("Hesap Fişi Dizayn")), &QAction::triggered, this,
            guarded(this, &TL_KayitliAdisyonlar::hesapFisiDizayn));

    connect(btn_FisYazdir, &QPushButton::clicked, this, guarded(this, &TL_KayitliAdisyonlar::fisYazdir));
    connect(btn_Sil, &QPushButton::clicked, this, guarded(this, &TL_KayitliAdisyonlar::sil));
    connect(btn_Yenile, &QPushButton::clicked, this, guarded(this, &TL_KayitliAdisyonlar::yenile));
    // QDialog::reject ends in done, which closes the list query.
    connect(btn_Kapat, &QPushButton::clicked, this, &QDialog::reject);
    // Copying is only attempted here. copyToTable decides for itself whether it applies
    // (fromPanel_, entry mode).
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, guarded(this, &TL_KayitliAdisyonlar::copyToTable));

    // the footer sums every listed check, as the database adds them up, whenever the list is read
    connect(dm_.qry_Adisyon, &sv::ds::Dataset::opened, this, guarded(this, &TL_KayitliAdisyonlar::showTotals));

    // On create: the list, the settings, the stored layouts.
    st::openSavedChecks(dm_);
    dm_.T_Ayar->open();
    cxGrid1->setDataset(dm_.qry_Adisyon);
    cxGrid2->setDataset(dm_.qry_StokHareket);
    restoreView(0);  // the header grid's height: applyHeaderHeight
    // Fills the footer for the list as it stands now. showTotals does nothing if the query is not
    // active.
    showTotals();
    // The splitter's size may not be final yet. showEvent applies the height again once the window
    // is shown.
    applyHeaderHeight();
}

QWidget* TL_KayitliAdisyonlar::checkBar(QWidget* upper)
{
    // bar_ is kept so applyHeaderHeight can add the bar's own height to the grid's.
    auto* bar = bar_ = new QWidget(upper);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    btn_FisYazdir = sv::ui::cardButton(bar, QStringLiteral("btn_FisYazdir"), QStringLiteral("Fiş Yazdır"));
    btn_Sil = sv::ui::cardButton(bar, QStringLiteral("btn_Sil"), QStringLiteral("Sil"));
    btn_Yenile = sv::ui::cardButton(bar, QStringLiteral("btn_Yenile"), QStringLiteral("Yenile"));
    btn_Kapat = sv::ui::cardButton(bar, QStringLiteral("btn_Kapat"), QStringLiteral("Kapat"));
    for (QPushButton* b : {btn_FisYazdir, btn_Sil, btn_Yenile, btn_Kapat})
        barLayout->addWidget(b);
    const QColor grey(0x6b, 0x77, 0x85);
    using sv::ui::NavigatorMove;
    // The navigator moves qry_Adisyon, and the lines grid shows the check it stands on.
    for (NavigatorMove move : {NavigatorMove::Prior, NavigatorMove::Next, NavigatorMove::First, NavigatorMove::Last})
        barLayout->addWidget(sv::ui::navigatorButton(bar, move, {grey, true}, dm_.qry_Adisyon));
    barLayout->addStretch();
    return bar;
}

// The header grid is ADISYON_H high: its part of the splitter holds the button bar below it too.
void TL_KayitliAdisyonlar::applyHeaderHeight()
{
    // A closed T_Ayar, or a height of 0 or less, leaves the splitter as it is.
    const int height = dm_.T_Ayar->isActive() ? dm_.T_Ayar->field("ADISYON_H").asInteger() : 0;
    if (height <= 0)
        return;
    // Example: ADISYON_H 300 and a bar hint of 40 give an upper part of 340. In a splitter 720
    // high with a 5-pixel handle, the lines get 375, and never less than 100.
    const int upper = height + bar_->sizeHint().height();
    splitter->setSizes({upper, qMax(100, splitter->height() - upper - splitter->handleWidth())});
}

void TL_KayitliAdisyonlar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyHeaderHeight();  // the window's own size is known only now
}

void TL_KayitliAdisyonlar::showTotals()
{
    if (!dm_.qry_Adisyon->isActive())
        return;
    // The three fixed sums are set first. Then each paid amount is set under its key, which is
    // used as the footer column's name.
    const st::SavedCheckTotals t = st::savedCheckTotals(dm_);
    const std::pair<const char*, double> sums[] = {{"ISKONTO", t.iskonto}, {"TUTAR", t.tutar},
                                                   {"ARA_TUTAR", t.araTutar}};
    for (const auto& [field, total] : sums)
        cxGrid1->setFooterTotal(QLatin1String(field), total);
    for (auto paid = t.paid.cbegin(); paid != t.paid.cend(); ++paid)
        cxGrid1->setFooterTotal(paid.key(), paid.value());
}

TL_KayitliAdisyonlar::~TL_KayitliAdisyonlar()
{
    // Runs only when done has not already closed the list. The close goes through runGuarded, as
    // in done.
    if (!closed_)
        sv::ui::runGuarded([this] { dm_.qry_Adisyon->close(); });
}

void TL_KayitliAdisyonlar::done(int result)
{
    // The list is closed whatever the result, before the dialog ends. closed_ keeps the destructor
    // from closing it a second time.
    sv::ui::runGuarded([this] { dm_.qry_Adisyon->close(); });
    closed_ = true;
    QDialog::done(result);
}

int TL_KayitliAdisyonlar::currentCheck() const
{
    sv::ds::Dataset* list = dm_.qry_Adisyon;
    // 0 stands for "no check": an inactive or empty list. Every caller returns on 0.
    return list->isActive() && !list->isEmpty() ? list->field("ADISYON_ID").asInteger() : 0;
}

void TL_KayitliAdisyonlar::fisYazdir()
{
    // Both datasets are bound, so the receipt prints the current check with its lines.
    dm_.Report.bind(dm_.qry_Adisyon, dm_.qry_StokHareket);
    sv::windowkit::previewReport(dm_, kTemplate, this);
}

void TL_KayitliAdisyonlar::hesapFisiDizayn()
{
    dm_.Report.bind(dm_.qry_Adisyon, dm_.qry_StokHareket);
    sv::windowkit::designReport(dm_, kTemplate, this);
}

void TL_KayitliAdisyonlar::sil()
{
    const int id = currentCheck();
    if (id == 0)
        return;
    // The right is checked only after a check is known to be current. Without the right, only the
    // message is shown.
    if (!st::maySeeSavedChecks(dm_)) {
        prompter().message(st::noSavedChecksRightMessage());
        return;
    }
    // The question depends on the check's TAHSILAT_ID and IPTAL_ID. An empty question means the
    // check is deleted without asking.
    const QString question =
        st::deleteQuestion(dm_.qry_Adisyon->field("TAHSILAT_ID").value(), dm_.qry_Adisyon->field("IPTAL_ID").value());
    if (!question.isEmpty() && !prompter().question(question))
        return;
    // Only the Gone outcome is reported here. Every other outcome of the deletion passes silently.
    if (st::deleteSavedCheck(dm_, id) == st::SavedCheckOutcome::Gone)
        prompter().message(st::savedCheckGoneMessage(), QStringLiteral("Uyarı"), MessageIcon::Information);
}

void TL_KayitliAdisyonlar::yenile()
{
    // Re-reads the list. If qry_Adisyon reopens, the opened connection also refreshes the footer.
    st::openSavedChecks(dm_);
}

void TL_KayitliAdisyonlar::copyToTable()
{
    // only from the panel, and not while a row is being entered there
    if (!fromPanel_ || dm_.flags.KayitModu != 0)
        return;
    const int id = currentCheck();
    if (id == 0)
        return;
    // Only Done closes the window, with accept. Every other outcome shows its message, or nothing
    // for NotChosen, and leaves the list open.
    switch (st::copySavedCheck(dm_, work_, id)) {
    case st::SavedCheckOutcome::NoRight: prompter().message(st::noSavedChecksRightMessage()); return;
    case st::SavedCheckOutcome::Gone:
        prompter().message(st::savedCheckGoneMessage(), QStringLiteral("Uyarı"), MessageIcon::Information);
        return;
    case st::SavedCheckOutcome::NotChosen: return;
    case st::SavedCheckOutcome::SeveralChecks:
        // nothing was copied: the window stays for another try once the table is put right
        prompter().message(st::severalChecksCopyMessage(), QStringLiteral("hata"), MessageIcon::Warning);
        return;
    case st::SavedCheckOutcome::Done: break;
    }
    accept();
}

void TL_KayitliAdisyonlar::gorunumuKaydet()
{
    // Stores the grid's height alone. applyHeaderHeight adds the bar's height back when it reads
    // ADISYON_H.
    dm_.storeSettings({{QStringLiteral("ADISYON_H"), cxGrid1->height()}});
}
