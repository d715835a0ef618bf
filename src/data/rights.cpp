/*
 * Keeps one static table that ties each Right to its column, caption, box and place, and answers
 * rights questions for the current user from the rights row in Q_KullaniciHareket. hasRight by
 * Right finds the column through rightInfo, then reads that column.
 */
#include "data/rights.h"

#include "data/datamodule.h"

#include <stdexcept>

namespace sv::data {

const std::vector<RightInfo>& rightsTable()
{
    using enum Right;
    using enum RightBox;
    // Built once, on the first call. The entries follow the enum's order, but position sets where
    // the check box stands, so KayitliSatislar is first here yet fourth (position 3) in its box.
    static const std::vector<RightInfo> table = {
        {KayitliSatislar, "MODUL_KAYITLI_SATISLAR", "Kayıtlı Adisyonlar", Modules, 3},
        {Kasa, "MODUL_KASA", "Kasa", Modules, 0},
        {Banka, "MODUL_BANKA", "Banka", Modules, 1},
        {Cari, "MODUL_CARI", "Cari", Modules, 2},
        {Stok, "MODUL_STOK", "Stok", Modules, 4},
        {Parametreler, "MODUL_PARAMETRELER", "Parametreler", Modules, 5},
        {Rapor, "MODUL_RAPOR", "Rapor", Modules, 6},
        {PanelIskonto, "PANEL_ISKONTO", "İskonto", Panel, 7},
        {PanelBaslikIptal, "PANEL_BASLIKIPTAL", "Başlık İptal", Panel, 0},
        {PanelHareketIptal, "PANEL_HAREKETIPTAL", "hareket İptal", Panel, 5},
        {PanelNakit, "PANEL_NAKIT", "Nakit tahsilat", Panel, 1},
        {PanelKart, "PANEL_KART", "Kart Tahsilat", Panel, 2},
        {PanelCari, "PANEL_CARI", "Cari tahsilat", Panel, 4},
        {PanelKismi, "PANEL_KISMI", "Kısmı Tahsilat", Panel, 3},
        {KismiAdisyon, "KISMI_ADISYON", "Kısmı Adisyon", Panel, 6},
        {MutfakEkrani, "MUTFAK_EKRANI", "Mutfak Ekranı", Panel, 8},
    };
    return table;
}

const RightInfo& rightInfo(Right right)
{
    for (const RightInfo& r : rightsTable())
        if (r.right == right)
            return r;
    // Reached only for a Right with no entry. Otherwise the linear search returns, for example,
    // the MODUL_STOK entry for Stok.
    throw std::logic_error("a right missing from the rights table");
}

bool hasRight(Tdm& dm, const char* column)
{
    // An inactive or empty dataset, or a missing column, denies the right instead of failing.
    ds::Dataset* rights = dm.Q_KullaniciHareket;
    return rights->isActive() && !rights->isEmpty() && rights->hasField(QLatin1String(column)) &&
           rights->field(QLatin1String(column)).asString() == QLatin1String("True");
}

bool hasRight(Tdm& dm, Right right)
{
    return hasRight(dm, rightInfo(right).column);
}

bool isAdministrator(Tdm& dm)
{
    return dm.flags.GirisDurum == 1 && dm.Q_Kullanici->isActive() &&
           dm.Q_Kullanici->field("KULLANICI_ID").asInteger() == 1;
}

}  // namespace sv::data
