// Income and expense types (T_GELIR_GIDER through Q_GelirGider): the names the income and expense
// vouchers of the registers and bank accounts offer. A movement keeps the name it was given, so
// renaming or deleting a type leaves the movements alone. A name is asked for in an input box;
// an empty answer abandons the new or edited row.
#pragma once

#include "data/datamodule.h"

#include <QString>

#include <functional>
#include <optional>

namespace sv::accounts {

inline const QString kTypeError = QStringLiteral("Hata oluştu");
inline const QString kDeleteTypeQuestion = QStringLiteral("Tip kalıcı olarak silinecek! Onaylıyor musunuz?");

// (caption, prompt, default) -> the answer; cancelling returns the default.
using AskTypeName = std::function<QString(const QString& caption, const QString& prompt, const QString& defaultText)>;

enum class TypeKind { Income = 1, Expense = 2 };  // TIPI_ID
enum class TypeOutcome { Stored, Abandoned, Failed };

// Lists the types as the window shows them (income first).
void openIncomeExpenseTypes(data::Tdm& dm);
// "Yeni Gelir" / "Yeni Gider": appends a row, asks ("Yeni", "Gelir Tipi : " or "Gider Tipi : ",
// empty) and stores a non-empty answer (the data module commits after the post). On a database
// error the row is cancelled: Failed.
TypeOutcome newIncomeExpenseType(data::Tdm& dm, TypeKind kind, const AskTypeName& ask);
// "Düzelt": the current type, asked ("Düzelt", "Tip") with its name as default.
TypeOutcome renameIncomeExpenseType(data::Tdm& dm, const AskTypeName& ask);
// "Sil" after the question: deletes the current type and commits.
void deleteIncomeExpenseType(data::Tdm& dm);

}  // namespace sv::accounts
