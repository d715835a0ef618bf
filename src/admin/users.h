// Users and their rights (T_KULLANICI, T_KULLANICI_HAREKET) as the user list and card edit them,
// on the data module's Q_Kullanici and its detail Q_KullaniciHareket — the datasets that also hold
// the logged-in user, who is the administrator whenever the list is open.
#pragma once

#include "data/datamodule.h"

#include <QString>
#include <QVariant>

namespace sv::admin {

inline const QString kAdminNotDeletable = QStringLiteral("Admin silinemez!");
inline const QString kAdminNotDeletableTitle = QStringLiteral("Uyarı");
inline const QString kDeleteUserQuestion = QStringLiteral("Kullanıcı silinecek! Onaylıyor musunuz?");
inline const QString kUserNameRequired = QStringLiteral("Kullanıcı tanımlayınız!");
inline const QString kPasswordRequired = QStringLiteral("Şifre tanımlayınız!");
inline const QString kUserNameTaken = QStringLiteral("Bu kullanıcı adı başka bir kullanıcıya ait!");

// Opens Q_Kullanici on every user in number order, standing on the user it stood on. Returns that
// user's number, to come back to when the list closes.
QVariant openUserList(data::Tdm& dm);
// Stands on the given user again (the logged-in one).
void returnToUser(data::Tdm& dm, const QVariant& kullaniciId);

// The selected user is the administrator (number 1), who cannot be deleted.
bool selectedIsAdministrator(data::Tdm& dm);
// Deletes the selected user; the database removes the user's rights row in the same statement.
// Rights ticked for that user and not yet stored are dropped. Refuses the administrator (false).
bool deleteUser(data::Tdm& dm);

// Stores the selected user's rights as ticked: the rights row is put into edit mode (a user
// without one gets one, with nothing granted) and posted, stamped with the user's number.
void storeRights(data::Tdm& dm);

// "&Kaydet" of the user card. A password is never shown: the card's password box starts empty,
// and leaving it empty keeps the stored password of a user who has one.
enum class UserCardCheck { Ok, NameMissing, PasswordMissing, NameTaken };
UserCardCheck checkUserCard(data::Tdm& dm, const QString& name, const QString& typedPassword);
// Stores the card's row (the typed password as its salted hash, when one was typed), commits.
// False when the name belongs to another user in the database (created meanwhile elsewhere):
// nothing stored, the card still in edit mode.
bool saveUserCard(data::Tdm& dm, const QString& typedPassword);

}  // namespace sv::admin
