#include "session.h"

#include "data/passwords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace sv::app {

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder()
{
    return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QStringList readDatabaseList(const QString& folder)
{
    QFile f(folder + QStringLiteral("/database.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("%1 okunamadı: %2").arg(f.fileName(), f.errorString()));
    QString text = QString::fromLocal8Bit(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line starts no new one
    return lines;
}

LoginResult login(data::Tdm& dm, const QString& connectionString, const QString& user, const QString& password)
{
    using Outcome = LoginResult::Outcome;
    try {
        dm.connectMain(connectionString);
    } catch (const fb::Error& e) {
        return {Outcome::DatabaseError, QStringLiteral("Database hatası; text dosyasını kontrol ediniz!"), e.message()};
    }

    // Only the typed user's row is read; '=' ignores trailing blanks, so compare exactly too.
    ds::Dataset* users = dm.Q_Kullanici;
    users->close();
    users->setSql(QStringLiteral("select * from T_KULLANICI where KULLANICI_ADI = :KULLANICI_ADI"));
    users->setParam(QStringLiteral("KULLANICI_ADI"), user);
    users->open();
    if (user.isEmpty() || !users->locate(QStringLiteral("KULLANICI_ADI"), user) ||
        users->field("KULLANICI_ADI").asString() != user)
        return {Outcome::UnknownUser, QStringLiteral("Kullanıcı hatalı"), {}};

    const QString stored = users->field("SIFRE").asString();
    if (data::isPasswordHash(stored)) {
        if (!data::verifyPassword(password, stored))
            return {Outcome::WrongPassword, QStringLiteral("Şifre Hatalı"), {}};
    } else {
        if (users->field("SIFRE").isNull() || !data::equalConstantTime(password, stored))
            return {Outcome::WrongPassword, QStringLiteral("Şifre Hatalı"), {}};
        // a password kept in the clear by an older installation: store its hash instead
        fb::Statement upgrade(dm.IBTransaction1, "UPDATE T_KULLANICI SET SIFRE = :SIFRE WHERE KULLANICI_ID = :ID");
        upgrade.setParameter("SIFRE", data::hashPassword(password));
        upgrade.setParameter("ID", users->field("KULLANICI_ID").value());
        upgrade.execute();
        dm.commitMain();
        users->refreshCurrent();
    }

    // The change log names the workstation's user.
    fb::Statement context(dm.IBTransaction1,
                          "SELECT RDB$SET_CONTEXT('USER_SESSION', 'KULLANICI_ADI', :N) FROM RDB$DATABASE");
    context.setParameter("N", user);
    context.open();
    context.fetch();
    context.close();

    // Remember the name; the password never stays on the workstation.
    dm.T_Ayar->edit();
    dm.T_Ayar->field("KULLANICI_ADI").setValue(user);
    dm.T_Ayar->field("SIFRE").setValue(QString());
    dm.T_Ayar->post();
    dm.commitSettings();
    dm.flags.GirisDurum = 1;
    return {Outcome::LoggedIn, {}, {}};
}

void newStockDocument(data::Tdm& dm, StockDocument kind)
{
    const bool receipt = kind == StockDocument::Receipt;
    dm.Q_Fatura->open();
    dm.Q_Fatura->append();
    dm.Q_Fatura->field("KAYIT_ID").setValue(receipt ? 1 : 2);
    dm.Q_Fatura->field("TURU_ID").setValue(receipt ? 3 : 4);
    dm.Q_Fatura->field("TURU").setValue(receipt ? QStringLiteral("ALIŞ") : QStringLiteral("Stok_Çıkış"));
    dm.Q_Fatura->field("TARIH").setValue(QDateTime::currentDateTime());
    dm.Q_Fatura->post();
}

}  // namespace sv::app
