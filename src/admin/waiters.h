// Waiter definitions (T_GARSON through Q_Garson). A name is asked for in an input box; an empty
// answer abandons the new or edited row.
#pragma once

#include "data/datamodule.h"

#include <QString>

#include <functional>

namespace sv::admin {

inline const QString kWaiterError = QStringLiteral("Hata oluştu");
inline const QString kDeleteWaiterQuestion = QStringLiteral("Garson kalıcı olarak silinecek! Onaylıyor musunuz?");

// Asks for a name: (caption, prompt, default) -> the answer; cancelling returns the default.
using AskName = std::function<QString(const QString& caption, const QString& prompt, const QString& defaultText)>;

enum class WaiterOutcome { Stored, Abandoned, Failed };

// "Yeni Garson": appends a row, asks ("Yeni", "Garson", empty), stores a non-empty answer (the
// data module commits after the post). On a database error the row is cancelled: Failed.
WaiterOutcome newWaiter(data::Tdm& dm, const AskName& ask);
// "Düzelt": the current waiter, asked with the current name as default.
WaiterOutcome renameWaiter(data::Tdm& dm, const AskName& ask);
// "Sil" after the question: deletes the current waiter and commits.
void deleteWaiter(data::Tdm& dm);

}  // namespace sv::admin
