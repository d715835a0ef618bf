// Product groups (T_GRUBU through Q_Grubu) and the order of the group and product buttons
// (SIRA_NO) on the order-entry panel.
#pragma once

#include "data/datamodule.h"

#include <QString>

#include <optional>

namespace sv::stock {

inline const QString kGroupNameRequired = QStringLiteral("Grubunu tanımlayınız!");
inline const QString kDeleteGroupQuestion =
    QStringLiteral("Grup ve alt detayları kalıcı olarak silinecek! Onaylıyor musunuz?");
inline const QString kClearGroupOrderQuestion = QStringLiteral("Sıra numaraları silinecek! Onaylıyor musunuz?");
inline const QString kProductOrderNotSaved =
    QStringLiteral("Stok index Listesi kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");

// The group list opens Q_Grubu and clears KayitModu.
void openGroupList(data::Tdm& dm);
// Deletes the current group and commits.
void deleteGroup(data::Tdm& dm);
// "Sıfırla" of the group list: every group's SIRA_NO cleared, row by row (posted, not committed).
void clearGroupOrder(data::Tdm& dm);
// An in-place edit of a position: the text typed (empty clears it). False for text that is not a
// whole number; nothing changes then.
bool setPosition(ds::Dataset& ds, const QString& typed);

// The button-order window ("Panel Index") of a group: Q_Stok narrowed to the group's products.
// Its work can be abandoned on its own (a savepoint), leaving the group list's earlier changes.
class ProductOrder {
public:
    // Refused (std::runtime_error) without the products right.
    ProductOrder(data::Tdm& dm, int grubuId);
    ~ProductOrder();
    ProductOrder(const ProductOrder&) = delete;
    ProductOrder& operator=(const ProductOrder&) = delete;

    // "&Sıfırla": the shown group's products lose their positions (posted, not committed).
    void clear();
    // "&Kaydet": a pending edit posted, KayitModu 0, committed.
    void save();
    // Closing with Yes to kProductOrderNotSaved: this window's changes undone, KayitModu 0.
    void abandon();

private:
    data::Tdm& dm_;
    int grubuId_;
    std::optional<data::UnitOfWork> unit_;  // this window's own work
};

}  // namespace sv::stock
