/*
 * Prepares a test workstation's settings, user and sales datasets in the constructor. It then
 * offers lookups and product additions through the data module and its own transaction, plus reads
 * on a separate connection that see only committed data.
 */
#include "terminal.h"

#include <QtTest>

namespace sv::test {

Terminal::Terminal(const QString& mainDb, const TerminalSetup& setup) : w(mainDb)
{
    w.setAyar("KULLANICI_ADI", QString::fromUtf8(setup.user));
    for (const auto& [column, value] : setup.ayar)
        w.setAyar(column, QString::fromUtf8(value));
    w.setDokunmatik("MASA_ZAMANLAYICI", "False");
    // Q_Kullanici is moved to user 1 only when asked; otherwise it is left as it is.
    if (setup.loggedIn) {
        dm().Q_Kullanici->open();
        dm().Q_Kullanici->locate("KULLANICI_ID", 1);
    }
    if (setup.openSales)
        data::Tdegiskenler(dm(), work).SatisTablolariAc();
}

void Terminal::select(int masa)
{
    if (!dm().Q_Masa->locate("MASA_ID", masa))
        QTest::qFail(qPrintable(QStringLiteral("no table %1").arg(masa)), __FILE__, __LINE__);
}

int Terminal::stok(const char* name)
{
    // Looks up the exact STOK_ADI through this workstation's own transaction, so products it added
    // but has not committed are found too.
    return dm().IBTransaction1.selectValue(QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'")
                                               .arg(QString::fromUtf8(name))).toInt();
}

tables::AddResult Terminal::add(int masa, int stokId)
{
    // Q_Masa is positioned first, and AddProductLine then works on that table through the same
    // data module.
    select(masa);
    return tables::AddProductLine(dm(), work, stokId);
}

tables::AddResult Terminal::add(int masa, const char* product)
{
    return add(masa, stok(product));
}

int Terminal::check()
{
    // Reads whatever check Q_Adisyon currently points at; no table is looked up.
    return dm().Q_Adisyon->field("ADISYON_ID").asInteger();
}

QVariant Terminal::scalar(const QString& sql)
{
    // Uses a fresh connection to the main database, so this workstation's uncommitted work stays
    // invisible to it.
    return committed(w.mainDb(), sql);
}

QVariant Terminal::own(const QString& sql)
{
    return dm().IBTransaction1.selectValue(sql);
}

}  // namespace sv::test
