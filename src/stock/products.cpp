/*
 * Guards, filters and edits the products held in the data module's Q_Stok. Each function that
 * changes a product calls requireRight first, so a user without the Stok right gets
 * std::runtime_error before any row moves. openProducts and closeProducts set all three Q_Stok
 * parameters together through setProductRows, so one window's filter never carries over into the
 * next. The picture helpers map between the stored relative reference and files under the program
 * folder.
 */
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

namespace {

void setProductRows(data::Tdm& dm, const ProductRows& rows)
{
    ds::Dataset& stok = *dm.Q_Stok;
    // An option that is not set binds a null QVariant, and physicalOnly binds 1.
    stok.setParam(QStringLiteral("D_FIZIKSEL"), rows.physicalOnly ? QVariant(1) : QVariant());
    // For example, typed "Çay" binds "Çay%". The text stays a parameter value, so quotes in it
    // cannot change the statement.
    stok.setParam(QStringLiteral("D_STOK_ADI"),
                  rows.nameStart ? QVariant(QString(*rows.nameStart + QLatin1Char('%'))) : QVariant());
    stok.setParam(QStringLiteral("D_GRUBU_ID"), rows.grubuId ? QVariant(*rows.grubuId) : QVariant());
}

}  // namespace

void openProducts(data::Tdm& dm, const ProductRows& rows)
{
    // The parameters are set while the query is closed and take effect when it reopens.
    dm.Q_Stok->close();
    setProductRows(dm, rows);
    dm.Q_Stok->open();
}

void closeProducts(data::Tdm& dm)
{
    dm.Q_Stok->close();
    setProductRows(dm, {});
}

void openProductList(data::Tdm& dm)
{
    openProducts(dm, {});
    dm.flags.KayitModu = 0;
}

void searchProducts(data::Tdm& dm, const QString& typed)
{
    openProducts(dm, {.nameStart = typed});
}

void closeProductList(data::Tdm& dm)
{
    closeProducts(dm);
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
    // EK_MENU is written only after newCardRow has made the row.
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
    // Text that parseMoney rejects, such as "abc", fails like empty text and points the card at
    // the price field.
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
    // The check comes before drawCode, so a filled field uses up no number on the server.
    if (!shownCode.isEmpty())
        return false;
    const QString code = data::drawCode(dm, data::CodeKind::Stok);
    dm.Q_Stok->edit();
    dm.Q_Stok->field("STOK_KODU").setValue(code);
    return true;
}

QString picturePath(const QString& programFolder, const QString& reference)
{
    // A reference of only spaces counts as empty.
    if (reference.trimmed().isEmpty())
        return QString();
    QString ref = reference.trimmed();
    // For example, "resim\a.jpg" becomes "resim/a.jpg" and is joined to the program folder.
    ref.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(programFolder).filePath(ref);
}

namespace {

QByteArray digest(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened yields an empty digest.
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
    // Both sides are canonical, so links and ".." cannot defeat the prefix test. The added "/"
    // keeps a sibling folder such as "/app2" from passing as "/app".
    const QString canonicalProgram = QFileInfo(programFolder).canonicalFilePath();
    QString absolute = chosen.canonicalFilePath();
    if (!absolute.startsWith(canonicalProgram + QLatin1Char('/'))) {
        // Outside the program folder: keep a copy beside the program, under a free name.
        const QString folder = program.filePath(QStringLiteral("resim"));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("Resim klasörü oluşturulamadı: %1").arg(folder));
        const QByteArray sum = digest(absolute);
        QString target = QDir(folder).filePath(chosen.fileName());
        // If resim/a.jpg exists with other content, a_2.jpg, a_3.jpg and so on are tried. A file
        // with the same digest ends the loop and is reused instead of copied again.
        for (int n = 2; QFileInfo::exists(target) && digest(target) != sum; ++n)
            target = QDir(folder).filePath(chosen.completeBaseName() + QLatin1Char('_') + QString::number(n) +
                                           (chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix()));
        // The copy happens only when the loop stopped at a free name.
        if (!QFileInfo::exists(target) && !QFile::copy(absolute, target))
            return fail(QStringLiteral("Resim kopyalanamadı: %1").arg(target));
        // The target is made canonical again so relativeFilePath works from the same canonical
        // base as the program folder.
        absolute = QFileInfo(target).canonicalFilePath();
    }
    const QString reference = QDir(canonicalProgram).relativeFilePath(absolute);
    // The 50-character limit is the width of the RESIM_YERI column, and the reference is measured
    // after any copy.
    if (reference.size() > 50)
        return fail(QStringLiteral("Resim yolu 50 karakterden uzun: %1").arg(reference));
    return reference;
}

}  // namespace sv::stock
