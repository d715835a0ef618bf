// The rights: one table of every right a user may hold, and the current user's rights (the
// rights row Q_KullaniciHareket holds after the login).
//
// Each right is a text column of T_KULLANICI_HAREKET (src/data/schema/main.sql); the table
// below names them in the columns' order. A new database gives the administrator every right of
// the table, the users window shows one check box per right in the box and position the table
// gives, and a command declares the right that guards it by its `Right`. tst_schema checks that
// the table and the schema's columns agree.
#pragma once

#include <vector>

namespace sv::data {

class Tdm;

enum class Right {
    KayitliSatislar,  // MODUL_KAYITLI_SATISLAR: the saved checks
    Kasa,             // MODUL_KASA: cash registers
    Banka,            // MODUL_BANKA: bank accounts
    Cari,             // MODUL_CARI: customer accounts
    Stok,             // MODUL_STOK: the menu's definitions (groups, products, physical stock)
    Parametreler,     // MODUL_PARAMETRELER: settings and definitions
    Rapor,            // MODUL_RAPOR: the reports
    PanelIskonto,     // PANEL_ISKONTO: the discount
    PanelBaslikIptal, // PANEL_BASLIKIPTAL: cancelling a whole check
    PanelHareketIptal,// PANEL_HAREKETIPTAL: cancelling a line
    PanelNakit,       // PANEL_NAKIT: the cash close
    PanelKart,        // PANEL_KART: the card close
    PanelCari,        // PANEL_CARI: the close to a customer's account
    PanelKismi,       // PANEL_KISMI: the partial collection
    KismiAdisyon,     // KISMI_ADISYON: the sub-check
    MutfakEkrani,     // MUTFAK_EKRANI: the kitchen display of the handheld server
};

// The box of the users window a right's check box stands in.
enum class RightBox { Modules, Panel };

struct RightInfo {
    Right right;
    const char* column;   // its column in T_KULLANICI_HAREKET
    const char* caption;  // its check box in the users window
    RightBox box;
    int position;         // its place in that box (reading order)
};

// Every right, in the order of the columns of T_KULLANICI_HAREKET.
const std::vector<RightInfo>& rightsTable();
const RightInfo& rightInfo(Right right);

// A right of the current user: only the exact text "True" in its column grants it.
bool hasRight(Tdm& dm, Right right);
// The same by the column's name (for a column named at run time).
bool hasRight(Tdm& dm, const char* column);
// The administrator is user 1, logged in.
bool isAdministrator(Tdm& dm);

}  // namespace sv::data
