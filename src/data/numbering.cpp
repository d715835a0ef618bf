/*
 * Raises the kind's counter in T_NUMARATOR and reads it back with the prefix in the same
 * statement, in a short transaction of its own on IBDatabase1. Only a lock conflict is retried,
 * with a pause between tries; afterwards the numbering dataset is re-read.
 */
#include "data/numbering.h"

#include <QThread>

namespace sv::data {

namespace {

struct Columns {
    const char* prefix;
    const char* counter;
};

Columns columnsOf(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Stok:
        return {"M_STOK_KODU", "N_STOK_KODU"};
    case CodeKind::Cari:
        return {"M_CARI_KODU", "N_CARI_KODU"};
    }
    // Reached only for a value outside the two enumerators; the stock columns are used then.
    return {"M_STOK_KODU", "N_STOK_KODU"};
}

// A locked counter gets 40 tries with 39 pauses of 25 ms between them, so about one second of
// waiting before the conflict is thrown.
constexpr int kAttempts = 40;
constexpr int kPauseMs = 25;

}  // namespace

QString drawCode(data::Tdm& dm, CodeKind kind)
{
    const Columns c = columnsOf(kind);
    // COALESCE starts a null counter at 1. RETURNING hands back the raised counter and the prefix
    // from the very row just updated, so no second read can pick up another workstation's number.
    const QString sql = QStringLiteral("UPDATE T_NUMARATOR SET %1 = COALESCE(%1, 0) + 1 RETURNING %1, %2")
                            .arg(QLatin1String(c.counter), QLatin1String(c.prefix));
    QString code;
    for (int attempt = 1;; ++attempt) {
        fb::Transaction tr(dm.IBDatabase1);
        try {
            fb::Statement st(tr, sql);
            // Any count but 1 means the table has no rows or several. It is thrown as a plain
            // error, so it is not retried.
            if (st.execute() != 1)
                throw fb::Error(QStringLiteral("Numaratör kaydı bulunamadı (T_NUMARATOR tek satır olmalı)."));
            // For example, prefix "STK" and a counter raised to 41 give "STK41".
            code = st.value(1).toString() + QString::number(st.value(0).toLongLong());
            tr.commit();
            break;
        } catch (const fb::Error& e) {
            tr.rollback();
            if (!e.isLockConflict() || attempt == kAttempts)
                throw;
        }
        QThread::msleep(kPauseMs);
    }
    ds::Dataset* n = dm.T_Numarator;
    // Only a browsing, non-empty dataset is re-read, so a row being edited in the numbering window
    // is left alone.
    if (n->isActive() && n->state() == ds::State::Browse && !n->isEmpty())
        n->refreshCurrent();
    return code;
}

}  // namespace sv::data
