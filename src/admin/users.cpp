/*
 * Works on the data module's Q_Kullanici and Q_KullaniciHareket for the user list and card.
 * openUserList and returnToUser bracket the list: the first records the current user's number and
 * reopens the dataset on all users, and the second cancels any edit and locates that number again.
 * deleteUser refuses the administrator. checkUserCard checks the name, the password and, with a
 * count query, whether the name is already used. saveUserCard writes the password hash only when
 * one was typed and turns a unique-key error into false.
 */
#include "users.h"

#include "data/cardrules.h"
#include "data/passwords.h"

namespace sv::admin {

QVariant openUserList(data::Tdm& dm)
{
    ds::Dataset* users = dm.Q_Kullanici;
    // The number is kept only when the dataset is open and has a row; otherwise it is invalid and
    // no locate follows.
    const QVariant current = users->isActive() && !users->isEmpty() ? users->field("KULLANICI_ID").value() : QVariant();
    users->close();
    users->setParam(QStringLiteral("KULLANICI_ADI"), QVariant());  // every user
    users->open();
    if (current.isValid())
        users->locate(QStringLiteral("KULLANICI_ID"), current);
    return current;
}

void returnToUser(data::Tdm& dm, const QVariant& kullaniciId)
{
    ds::Dataset* users = dm.Q_Kullanici;
    if (users->isEditing())
        users->cancel();
    if (users->isActive() && kullaniciId.isValid())
        users->locate(QStringLiteral("KULLANICI_ID"), kullaniciId);
}

bool selectedIsAdministrator(data::Tdm& dm)
{
    ds::Dataset* users = dm.Q_Kullanici;
    return users->isActive() && !users->isEmpty() && users->field("KULLANICI_ID").asInteger() == 1;
}

bool deleteUser(data::Tdm& dm)
{
    ds::Dataset* users = dm.Q_Kullanici;
    // An inactive or empty list is refused too, not only the administrator.
    if (!users->isActive() || users->isEmpty() || selectedIsAdministrator(dm))
        return false;
    if (dm.Q_KullaniciHareket->isEditing())
        dm.Q_KullaniciHareket->cancel();  // the user's rights go with the user
    users->remove();                      // the data module commits
    return true;
}

void storeRights(data::Tdm& dm)
{
    ds::Dataset* users = dm.Q_Kullanici;
    ds::Dataset* rights = dm.Q_KullaniciHareket;
    // Nothing is stored while the user row is itself being edited, for example a new user not yet
    // posted, or when the rights dataset is closed.
    if (!users->isActive() || users->isEmpty() || users->isEditing() || !rights->isActive())
        return;
    rights->edit();
    rights->post();  // stamped with the user's number; the data module commits
}

UserCardCheck checkUserCard(data::Tdm& dm, const QString& name, const QString& typedPassword)
{
    if (name.isEmpty())
        return UserCardCheck::NameMissing;
    ds::Dataset* users = dm.Q_Kullanici;
    // A new user, or an empty list, counts as having no stored password, so it must have one
    // typed. An existing user whose SIFRE is non-empty may leave the box empty.
    const bool isNew = users->state() == ds::State::Insert || users->isEmpty();
    const bool hasPassword = !isNew && !users->field("SIFRE").asString().isEmpty();
    if (typedPassword.isEmpty() && !hasPassword)
        return UserCardCheck::PasswordMissing;
    // The login finds a user by name: a second user of the same name could never log in.
    fb::Statement same(dm.IBTransaction1, QStringLiteral("SELECT COUNT(*) FROM T_KULLANICI WHERE KULLANICI_ADI = :N "
                                                         "AND KULLANICI_ID IS DISTINCT FROM :ID"));
    same.setParameter(QStringLiteral("N"), name);
    same.setParameter(QStringLiteral("ID"), isNew ? QVariant() : users->field("KULLANICI_ID").value());
    same.open();
    same.fetch();
    const bool taken = same.value(0).toInt() > 0;
    same.close();
    return taken ? UserCardCheck::NameTaken : UserCardCheck::Ok;
}

bool saveUserCard(data::Tdm& dm, const QString& typedPassword)
{
    ds::Dataset* users = dm.Q_Kullanici;
    // An empty typed password leaves SIFRE as it is.
    if (!typedPassword.isEmpty()) {
        users->edit();
        users->field("SIFRE").setValue(data::hashPassword(typedPassword));
    }
    try {
        data::saveCardRow(dm, *users);
    } catch (const fb::Error& e) {
        // another administrator took the name a moment ago: the card stays as typed
        constexpr qint64 isc_unique_key_violation = 335544665, isc_no_dup = 335544349;
        if (e.hasCode(isc_unique_key_violation) || e.hasCode(isc_no_dup))
            return false;
        // Any other database error goes to the caller.
        throw;
    }
    return true;
}

}  // namespace sv::admin
