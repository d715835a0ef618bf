/*
 * Keeps stock documents on the data module: the header in Q_Fatura, the lines in Q_FaturaHareket,
 * and direct statements, all on the one transaction documents() returns. startDocument posts a
 * header. Adding, editing and deleting lines post into the same transaction, saveDocument commits
 * it, and abandonDocument rolls it back and re-reads the list. Before a line is added or a
 * document is saved, holdLiveDocument writes to the header row; an update count other than 1 means
 * the document was deleted elsewhere, and the work is abandoned with data::Refused. Save and
 * deletion run inside orEndDocumentWork, which rolls back on any other failure before rethrowing.
 * The file also builds the physical stock and inventory product queries.
 */
#include "documents.h"

#include "products.h"

#include <QDateTime>

namespace sv::stock {

namespace {

fb::Transaction& documents(data::Tdm& dm)
{
    // Every statement here runs on this transaction, so one commit or rollback covers the datasets
    // and the direct SQL together.
    return dm.IBTransaction3;
}

// Whatever the lines or the header hold unposted is dropped.
void cancelPending(data::Tdm& dm)
{
    // The lines are cancelled first, then the header. Only a dataset that is both open and editing
    // is touched.
    for (ds::Dataset* ds : {dm.Q_FaturaHareket, dm.Q_Fatura})
        if (ds->isActive() && ds->isEditing())
            ds->cancel();
}

// The list shows the documents as they are now.
void rereadDocuments(data::Tdm& dm)
{
    // Close and open re-run the query, so documents deleted or committed elsewhere show up.
    dm.Q_Fatura->close();
    dm.Q_Fatura->open();
}

// A pending line is stored (or dropped when untouched) before anything else happens to the lines.
void settleLines(data::Tdm& dm)
{
    ds::Dataset& lines = *dm.Q_FaturaHareket;
    if (lines.isActive() && lines.isEditing()) {
        // An inserted or edited row that was never changed is cancelled rather than posted. An
        // untouched new line never reaches the database.
        if (lines.isModified())
            lines.post();
        else
            lines.cancel();
    }
}

// Holds the document's row while it is live, so another workstation cannot delete it under the
// lines this one adds or saves. A document deleted elsewhere ends this one's work and refuses.
void holdLiveDocument(data::Tdm& dm, const QVariant& faturaId)
{
    // The update sets nothing new but still writes the row, so the row is locked in this
    // transaction. It matches only while SILME_ID is 1, so 0 rows means another workstation has
    // deleted the document.
    fb::Statement hold(documents(dm), QStringLiteral("UPDATE T_FATURA SET SILME_ID = SILME_ID "
                                                     "WHERE FATURA_ID = :D_FATURA_ID AND SILME_ID = 1"));
    hold.setParameter(QStringLiteral("D_FATURA_ID"), faturaId);
    if (hold.execute() == 1)
        return;
    // The work is abandoned before the throw, so the caller gets the message with the list already
    // re-read.
    abandonDocument(dm);
    throw data::Refused(kDocumentGone);
}

// A failed step of a document's save or deletion leaves nothing of the document pending.
template <class Fn>
void orEndDocumentWork(data::Tdm& dm, Fn fn)
{
    try {
        fn();
    } catch (const data::Refused&) {
        // Refused passes through untouched. Its senders have already cleaned up: holdLiveDocument
        // has abandoned, and storeLineEdit has re-read.
        throw;
    } catch (...) {
        try {
            // A failure while abandoning is dropped, so the caller sees the first exception.
            abandonDocument(dm);
        } catch (...) {
        }
        throw;
    }
}

int currentDocument(data::Tdm& dm)
{
    ds::Dataset& header = *dm.Q_Fatura;
    if (!header.isActive() || header.isEmpty())
        throw fb::Error(QStringLiteral("Açık bir fiş yok"));
    // A new header only gets its FATURA_ID once posted. Lines cannot point at it before then.
    if (header.state() == ds::State::Insert)
        header.post();  // lines refer to its key
    return header.field(QStringLiteral("FATURA_ID")).asInteger();
}

}  // namespace

DocumentType documentType(DocumentKind kind)
{
    switch (kind) {
    // Each kind maps to a direction, a TURU_ID and a caption. For example, PurchaseReturn gives an
    // issue with TURU_ID 6. The return after the switch gives a purchase header for values outside
    // the enum.
    case DocumentKind::Purchase: return {kReceipt, 3, QStringLiteral("ALIŞ")};
    case DocumentKind::Receipt: return {kReceipt, 3, QStringLiteral("Stok_Giriş")};
    case DocumentKind::SalesReturn: return {kReceipt, 5, QStringLiteral("SATIŞ İADE")};
    case DocumentKind::OtherReceipt: return {kReceipt, 7, QStringLiteral("DİĞER")};
    case DocumentKind::Issue: return {kIssue, 4, QStringLiteral("Stok_Çıkış")};
    case DocumentKind::PurchaseReturn: return {kIssue, 6, QStringLiteral("ALIŞ İADE")};
    case DocumentKind::OtherIssue: return {kIssue, 8, QStringLiteral("DİĞER")};
    }
    return {kReceipt, 3, QStringLiteral("ALIŞ")};
}

void openDocumentList(data::Tdm& dm, int kayitId)
{
    ds::Dataset& header = *dm.Q_Fatura;
    header.close();
    // Any value other than kIssue lists receipts. For example, 0 or 7 both give 1.
    header.setParam(QStringLiteral("D_KAYIT_ID"), kayitId == kIssue ? kIssue : kReceipt);
    header.open();
}

void startDocument(data::Tdm& dm, DocumentKind kind)
{
    const DocumentType type = documentType(kind);
    ds::Dataset& header = *dm.Q_Fatura;
    if (!header.isActive())
        header.open();
    header.append();  // the data module stamps the date and the user; not saved from here on
    header.field(QStringLiteral("KAYIT_ID")).setValue(type.kayitId);
    header.field(QStringLiteral("TARIH")).setValue(QDateTime::currentDateTime());
    header.field(QStringLiteral("TURU_ID")).setValue(type.turuId);
    header.field(QStringLiteral("TURU")).setValue(type.turu);
    // The header is now in the database but not committed. abandonDocument still undoes it.
    header.post();
}

QString quantityColumn(data::Tdm& dm)
{
    return dm.Q_Fatura->field(QStringLiteral("KAYIT_ID")).asInteger() == kIssue ? QStringLiteral("MIKTAR")
                                                                              : QStringLiteral("MIKTAR_2");
}

void addProductLine(data::Tdm& dm, int stokId)
{
    // Throws when no header is current. A header still being inserted is posted here first.
    const int faturaId = currentDocument(dm);
    holdLiveDocument(dm, faturaId);
    ds::Dataset& lines = *dm.Q_FaturaHareket;
    if (!lines.isActive())
        lines.open();
    // A pending line is settled before the search, so the lookup and the append below see it
    // stored.
    settleLines(dm);
    const QString column = quantityColumn(dm);

    // When the product has several live lines, the one with the lowest SN is raised.
    fb::Statement find(documents(dm), QStringLiteral("SELECT FIRST 1 SN FROM T_STOK_HAREKET WHERE FATURA_ID = :D_FATURA_ID "
                                                     "AND STOK_ID = :D_STOK_ID AND SILME_ID = 1 ORDER BY SN"));
    find.setParameter(QStringLiteral("D_FATURA_ID"), faturaId);
    find.setParameter(QStringLiteral("D_STOK_ID"), stokId);
    find.open();
    // No row leaves an invalid QVariant, which takes the new-line path below.
    const QVariant sn = find.fetch() ? find.value(0) : QVariant();
    find.close();

    dm.documentChanged();
    // The column name is put into the SQL by arg. It comes only from quantityColumn: MIKTAR or
    // MIKTAR_2.
    if (sn.isValid() && !sn.isNull()) {
        // one more of what the database holds, whatever this workstation read before
        fb::Statement raise(documents(dm), QStringLiteral("UPDATE T_STOK_HAREKET SET %1 = COALESCE(%1, 0) + 1 "
                                                          "WHERE SN = :D_SN AND SILME_ID = 1")
                                               .arg(column));
        raise.setParameter(QStringLiteral("D_SN"), sn);
        // Example: a stored quantity of NULL becomes 1, and a stored quantity of 3 becomes 4, even
        // if this workstation last read 2.
        raise.execute();
        // Re-reads the lines and stands on the raised line, so the grid shows the database's new
        // quantity.
        lines.reopenAt(QStringLiteral("SN"), sn);
        return;
    }
    lines.append();
    lines.field(QStringLiteral("STOK_ID")).setValue(stokId);
    try {
        lines.post();
    } catch (...) {
        // A failed post is cancelled before rethrowing. The lines do not stay in insert mode with
        // a half-made row.
        if (lines.isEditing())
            lines.cancel();
        throw;
    }
}

void storeLineEdit(data::Tdm& dm)
{
    ds::Dataset& lines = *dm.Q_FaturaHareket;
    if (!lines.isEditing())
        return;
    // Only a line already stored is compared. An inserted line has no stored version yet and is
    // posted directly.
    if (lines.state() == ds::State::Edit) {
        // Hold the stored line and compare its change stamp with the one read: another
        // workstation's change is never overwritten with a value typed over an older one.
        fb::Statement held(documents(dm), QStringLiteral("SELECT HABERLESME_ID FROM T_STOK_HAREKET "
                                                         "WHERE SN = :D_SN AND SILME_ID = 1 WITH LOCK"));
        held.setParameter(QStringLiteral("D_SN"), lines.field(QStringLiteral("SN")).value());
        held.open();
        const bool found = held.fetch();
        const QVariant stamp = found ? held.value(0) : QVariant();
        held.close();
        // A missing row (deleted, or SILME_ID no longer 1) counts as changed, just like a
        // different HABERLESME_ID.
        if (!found || stamp != lines.field(QStringLiteral("HABERLESME_ID")).value()) {
            const QVariant sn = lines.field(QStringLiteral("SN")).value();
            // The typed value is dropped and the line re-read before Refused is thrown, so the
            // grid shows the other workstation's value.
            lines.cancel();
            lines.reopenAt(QStringLiteral("SN"), sn);
            throw data::Refused(data::lineChangedText());
        }
    }
    dm.documentChanged();
    lines.post();
}

void deleteLine(data::Tdm& dm)
{
    ds::Dataset& lines = *dm.Q_FaturaHareket;
    if (!lines.isActive() || lines.isEmpty())
        return;
    // A line that was never posted has nothing in the database and is just cancelled.
    if (lines.state() == ds::State::Insert) {
        lines.cancel();
        return;
    }
    settleLines(dm);
    lines.edit();
    // A soft delete: SILME_ID 2. The row stays in T_STOK_HAREKET until the document's work is
    // committed or rolled back.
    lines.field(QStringLiteral("SILME_ID")).setValue(2);
    lines.post();
    // Re-opening re-reads the lines. The marked line no longer appears among them.
    lines.close();
    lines.open();
}

void saveDocument(data::Tdm& dm)
{
    orEndDocumentWork(dm, [&] {
        // The order is fixed: pending line, header, hold, commit. When the hold refuses, it has
        // already abandoned, and the commit is never reached.
        settleLines(dm);
        ds::Dataset& header = *dm.Q_Fatura;
        if (header.isActive() && header.isEditing())
            header.post();
        // An empty header list goes straight to the commit, with no hold.
        if (header.isActive() && !header.isEmpty())
            holdLiveDocument(dm, header.field(QStringLiteral("FATURA_ID")).value());
        dm.commitDocument();
    });
}

void abandonDocument(data::Tdm& dm)
{
    cancelPending(dm);
    dm.rollbackDocument();
    rereadDocuments(dm);
}

namespace {

bool deleteDocumentUnit(data::Tdm& dm, bool stampUser)
{
    ds::Dataset& header = *dm.Q_Fatura;
    // A pending line edit is dropped here, not posted as it is in a save.
    if (dm.Q_FaturaHareket->isActive() && dm.Q_FaturaHareket->isEditing())
        dm.Q_FaturaHareket->cancel();
    if (header.isActive() && header.state() == ds::State::Insert)
        header.post();  // its key is what is deleted
    cancelPending(dm);
    // Read after the post above, so a header that was just inserted has its key.
    const QVariant faturaId = header.field(QStringLiteral("FATURA_ID")).value();
    fb::Transaction& tr = documents(dm);
    bool done = false;
    {
        fb::Savepoint unit(tr);
        fb::Statement mark(tr, stampUser ? QStringLiteral("UPDATE T_FATURA SET SILME_ID = 2, S_KULLANICI = :D_KULLANICI, "
                                                          "S_TARIH = :D_S_TARIH WHERE FATURA_ID = :D_FATURA_ID AND SILME_ID = 1")
                                         : QStringLiteral("UPDATE T_FATURA SET SILME_ID = 2 "
                                                          "WHERE FATURA_ID = :D_FATURA_ID AND SILME_ID = 1"));
        if (stampUser) {
            mark.setParameter(QStringLiteral("D_KULLANICI"), dm.Q_Kullanici->field(QStringLiteral("KULLANICI_ADI")).value());
            mark.setParameter(QStringLiteral("D_S_TARIH"), QDateTime::currentDateTime());
        }
        mark.setParameter(QStringLiteral("D_FATURA_ID"), faturaId);
        // 1 means this workstation marked a live document. Only then are its lines marked too, and
        // the savepoint released. 0 means it was deleted elsewhere first.
        if (mark.execute() == 1) {
            fb::Statement marklines(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET SILME_ID = 2 "
                                                       "WHERE FATURA_ID = :D_FATURA_ID AND SILME_ID = 1"));
            marklines.setParameter(QStringLiteral("D_FATURA_ID"), faturaId);
            marklines.execute();
            unit.release();
            done = true;
        }
    }
    // A confirmed deletion is durable at once, with the document's pending work it ends; a
    // refused one (deleted elsewhere first) ends that work too, none of it is ever kept.
    if (done)
        dm.commitDocument();
    else
        dm.rollbackDocument();
    // The list is re-read on both paths, so the document disappears either way.
    rereadDocuments(dm);
    return done;
}

}  // namespace

bool deleteDocument(data::Tdm& dm, bool stampUser)
{
    bool done = false;
    // deleteDocumentUnit commits or rolls back by itself. The wrapper only covers exceptions
    // thrown along the way.
    orEndDocumentWork(dm, [&] { done = deleteDocumentUnit(dm, stampUser); });
    return done;
}

void openPhysicalStock(data::Tdm& dm)
{
    openProducts(dm, {.physicalOnly = true});
}

void searchPhysicalStock(data::Tdm& dm, const QString& typed)
{
    openProducts(dm, {.physicalOnly = true, .nameStart = typed});
}

void closePhysicalStock(data::Tdm& dm)
{
    closeProducts(dm);
}

bool appendStockProduct(data::Tdm& dm)
{
    // The right is checked before Q_Stok is touched. Without it, the dataset is left as it was.
    if (!mayEditProducts(dm))
        return false;
    // Leaves Q_Stok in insert mode with the two defaults. The caller posts or cancels.
    dm.Q_Stok->append();
    dm.Q_Stok->field(QStringLiteral("STOK_TIPI")).setValue(QStringLiteral("STOK"));
    dm.Q_Stok->field(QStringLiteral("EK_MENU")).setValue(QStringLiteral("False"));
    return true;
}

// Example: OutOfStock and ordered give "... IN (2,3) AND COALESCE(ENVANTER, 0) <= 0 ORDER BY
// GRUBU, STOK_ADI". All adds no condition.
QString inventorySql(InventoryOption option, bool ordered)
{
    QString sql = QStringLiteral("SELECT * FROM T_STOK WHERE STOK_TIPI_ID IN (2,3) ");
    if (option == InventoryOption::InStock)
        sql += QStringLiteral("AND ENVANTER > 0 ");
    else if (option == InventoryOption::OutOfStock)
        sql += QStringLiteral("AND COALESCE(ENVANTER, 0) <= 0 ");  // a product that never moved has none
    if (ordered)
        sql += QStringLiteral("ORDER BY GRUBU, STOK_ADI");
    return sql;
}

}  // namespace sv::stock
