#include "products.h"

#include "data/cardrules.h"
#include "data/numbering.h"
#include "data/rights.h"
#include "platform/text/amount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace sv::stock {

namespace {

void requireRight(data::Tdm& dm)
{
    if (!mayEditProducts(dm))
        throw std::runtime_error(kNoProductRight.toStdString());
}

}  // namespace

bool mayEditProducts(data::Tdm& dm)
{
    return data::hasRight(dm, data::Right::Stok);
}

void openProductList(data::Tdm& dm)
{
    dm.Q_Stok->close();
    dm.Q_Stok->setSql(kProductListSql);
    dm.Q_Stok->open();
    dm.flags.KayitModu = 0;
}

void searchProducts(data::Tdm& dm, const QString& typed)
{
    dm.Q_Stok->close();
    dm.Q_Stok->setSql(QStringLiteral("SELECT * FROM T_STOK WHERE STOK_ADI LIKE :D_STOK_ADI"));
    dm.Q_Stok->setParam(QStringLiteral("D_STOK_ADI"), QString(typed + QLatin1Char('%')));
    dm.Q_Stok->open();
}

void closeProductList(data::Tdm& dm)
{
    dm.Q_Stok->close();
    dm.Q_Stok->setSql(kProductListSql);
}

void appendProduct(data::Tdm& dm)
{
    requireRight(dm);
    dm.Q_Stok->append();
    dm.Q_Stok->field("EK_MENU").setValue(QStringLiteral("False"));
}

bool newProductCard(data::Tdm& dm)
{
    requireRight(dm);
    if (!data::newCardRow(dm, *dm.Q_Stok))
        return false;
    dm.Q_Stok->field("EK_MENU").setValue(QStringLiteral("False"));
    return true;
}

ProductCheck checkProduct(const QString& code, const QString& name, const QString& price)
{
    if (code.isEmpty())
        return {ProductField::Code, QStringLiteral("Kodunu giriniz!")};
    if (name.isEmpty())
        return {ProductField::Name, QStringLiteral("Adını giriniz!")};
    if (price.isEmpty() || !text::parseMoney(price))
        return {ProductField::Price, QStringLiteral("fiyatı giriniz!")};
    return {};
}

void saveProduct(data::Tdm& dm)
{
    requireRight(dm);
    data::saveCardRow(dm, *dm.Q_Stok);
}

void deleteProduct(data::Tdm& dm)
{
    requireRight(dm);
    if (dm.Q_Stok->isEmpty())
        return;
    dm.Q_Stok->remove();
    dm.commitMain();
}

bool generateProductCode(data::Tdm& dm, const QString& shownCode)
{
    requireRight(dm);
    if (!shownCode.isEmpty())
        return false;
    const QString code = data::drawCode(dm, data::CodeKind::Stok);
    dm.Q_Stok->edit();
    dm.Q_Stok->field("STOK_KODU").setValue(code);
    return true;
}

QString picturePath(const QString& programFolder, const QString& reference)
{
    if (reference.trimmed().isEmpty())
        return QString();
    QString ref = reference.trimmed();
    ref.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(programFolder).filePath(ref);
}

namespace {

QByteArray digest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

}  // namespace

QString pictureReference(const QString& programFolder, const QString& chosenFile, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    const QFileInfo chosen(chosenFile);
    if (!chosen.isFile())
        return fail(QStringLiteral("Resim dosyası bulunamadı: %1").arg(chosenFile));
    const QDir program(programFolder);
    const QString canonicalProgram = QFileInfo(programFolder).canonicalFilePath();
    QString absolute = chosen.canonicalFilePath();
    if (!absolute.startsWith(canonicalProgram + QLatin1Char('/'))) {
        // Outside the program folder: keep a copy beside the program, under a free name.
        const QString folder = program.filePath(QStringLiteral("resim"));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("Resim klasörü oluşturulamadı: %1").arg(folder));
        const QByteArray sum = digest(absolute);
        QString target = QDir(folder).filePath(chosen.fileName());
        for (int n = 2; QFileInfo::exists(target) && digest(target) != sum; ++n)
            target = QDir(folder).filePath(chosen.completeBaseName() + QLatin1Char('_') + QString::number(n) +
                                           (chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix()));
        if (!QFileInfo::exists(target) && !QFile::copy(absolute, target))
            return fail(QStringLiteral("Resim kopyalanamadı: %1").arg(target));
        absolute = QFileInfo(target).canonicalFilePath();
    }
    const QString reference = QDir(canonicalProgram).relativeFilePath(absolute);
    if (reference.size() > 50)
        return fail(QStringLiteral("Resim yolu 50 karakterden uzun: %1").arg(reference));
    return reference;
}

}  // namespace sv::stock
