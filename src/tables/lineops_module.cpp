/*
 * Binds the table panel's named commands to the widget-free line operations, the receipt printing
 * and the report designer and preview, and opens the quantity pad, the extras window and the
 * kitchen-ticket window as modal dialogs. Each command captures raw pointers to the panel and the
 * data module, so both must outlive the commands. Commands that work on a line return silently
 * when none is selected. The two cancel commands ask for confirmation before anything is written.
 */
#include "lineops_module.h"

#include "app/reporting.h"
#include "kitchen.h"
#include "lineops.h"
#include "platform/ui/prompter.h"
#include "u_F_EkStok.h"
#include "u_F_Miktar.h"
#include "u_L_Adisyon.h"
#include "u_r_MutfakFisiYazdir.h"

namespace sv::tables {

namespace {

void design(data::Tdm& dm, Receipt receipt, QWidget* parent)
{
    // The slots are bound first so the designer reads the current check's data.
    bindReceipt(dm, receipt);
    app::designReport(dm, receiptTemplate(receipt).name, parent);
}

void preview(data::Tdm& dm, Receipt receipt, QWidget* parent)
{
    // Bound the same way as for design, so the preview shows the current check.
    bindReceipt(dm, receipt);
    app::previewReport(dm, receiptTemplate(receipt).name, parent);
}

}  // namespace

void registerLineCommands(TL_Adisyon& panel, data::Tdm& dm)
{
    // The lambdas keep these raw pointers. ToolButton_2 … ToolButton_8 each store their own number
    // as the quantity; for example, ToolButton_5 sets MIKTAR to 5.
    TL_Adisyon* p = &panel;
    data::Tdm* d = &dm;

    // quantities
    for (int q = 2; q <= 8; ++q)
        panel.setCommand(QStringLiteral("ToolButton_%1").arg(q), [d, q] { setQuantity(*d, q); });
    panel.setCommand(QStringLiteral("ToolButton18"), [d] { addOne(*d); });
    panel.setCommand(QStringLiteral("ToolButton19"), [d] { takeOne(*d); });
    panel.setCommand(QStringLiteral("toSayac"), [d, p] {
        // The pad opens only with a line selected.
        if (!hasCurrentLine(*d))
            return;
        TF_Miktar pad(*d, p);
        pad.exec();
    });

    // kitchen remarks
    auto extras = [d, p] {
        if (!hasCurrentLine(*d))
            return;
        TF_EkStok window(*d, p);
        window.exec();
    };
    // Both menu entries open the same extras window.
    panel.setCommand(QStringLiteral("po_EkMenu"), extras);
    panel.setCommand(QStringLiteral("po_EkMenu1"), extras);
    // An empty remark clears MUTFAK_ACIKLAMA on the current line.
    panel.setCommand(QStringLiteral("po_EkMenuTemizle"), [d] { setKitchenRemark(*d, QString()); });

    // cancelling
    panel.setCommand(QStringLiteral("po_iAdisyonHareket"), [d] {
        if (!hasCurrentLine(*d) ||
            !ui::prompter().question(QStringLiteral("Adisyon hareket iptal edilecek! Onaylıyor musunuz?")))
            return;
        cancelLine(*d);
    });
    panel.setCommand(QStringLiteral("btn_BaslikIptal"), [d] {
        if (!ui::prompter().question(QStringLiteral("Adisyon iptal edilecek! Onaylıyor musunuz?")))
            return;
        // NotOpen means another terminal closed or cancelled the check first; cancelCheck has
        // already re-read and repainted the table.
        if (cancelCheck(*d) == CheckCancel::NotOpen)
            ui::prompter().message(QStringLiteral("Adisyon Kapalı"), QStringLiteral("hata"), ui::MessageIcon::Warning);
    });

    // kitchen ticket and receipts
    panel.setCommand(QStringLiteral("ToolButton17"), [d, p] {
        Tr_MutfakFisiYazdir window(*d, p);
        window.exec();
    });
    panel.setCommand(QStringLiteral("ToolButton16"), [d] { printReceipt(*d, Receipt::Adisyon); });
    panel.setCommand(QStringLiteral("ToolButton3"), [d] { printReceipt(*d, Receipt::Paket); });

    // Veresiye gets a design entry here but no preview entry.
    const std::pair<const char*, Receipt> designs[] = {{"po_DizaynAdisyon", Receipt::Adisyon},
                                                       {"po_DizaynMutfak", Receipt::Mutfak},
                                                       {"po_DizaynPaket", Receipt::Paket},
                                                       {"po_DizaynVeresiye", Receipt::Veresiye}};
    for (const auto& [name, receipt] : designs)
        panel.setCommand(QLatin1String(name), [d, p, r = receipt] { design(*d, r, p); });
    const std::pair<const char*, Receipt> previews[] = {{"po_OnizleAdisyon", Receipt::Adisyon},
                                                        {"po_OnizleMutfak", Receipt::Mutfak},
                                                        {"po_OnizlePaket", Receipt::Paket}};
    for (const auto& [name, receipt] : previews)
        panel.setCommand(QLatin1String(name), [d, p, r = receipt] { preview(*d, r, p); });
}

}  // namespace sv::tables
