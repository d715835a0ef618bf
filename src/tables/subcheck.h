// A sub-check: units of the selected table's main check set apart on a check of their own
// (TURU_ID 2) to be paid at once, without widgets. Everything from its start to its payment is
// one unit of work on this workstation: other workstations see nothing of it until it is paid,
// and discarding it undoes exactly that work. Units are moved with MoveUnitsGrids.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QString>

#include <exception>
#include <memory>

namespace sv::tables {

class SubCheck {
public:
    // Starts the sub-check on the selected table's open main check (KayitModu 2, HareketModu 2:
    // stored lines are not committed while it lasts). A failure is kept in preparationError().
    explicit SubCheck(data::Tdm& dm);
    ~SubCheck();
    SubCheck(const SubCheck&) = delete;
    SubCheck& operator=(const SubCheck&) = delete;

    QString preparationError() const { return preparationError_; }
    // Throws what stopped the preparation, as it was thrown; nothing when it was prepared.
    void throwPreparationFailure() const
    {
        if (preparationFailure_)
            std::rethrow_exception(preparationFailure_);
    }
    bool isOpen() const { return unit_ != nullptr; }
    int subCheckId() const { return subCheck_; }
    int mainCheckId() const { return mainCheck_; }

    // Inside the payment's unit, after the sub-check was closed: the main check's lines lose the
    // units paid and the table's total follows. Refused (data::Refused) when the main check is
    // no longer open or a line would go below 0.
    void takePaidUnits(fb::Transaction& tr);
    // Once the payment's unit is done: everything is committed.
    void commitPaid();
    // After the payment was committed and its receipt printed: the flags back and the panel's
    // table shown as the database has it.
    void showPaid(data::WorkQueries& work);
    // Undoes the sub-check's own work: no sub-check, no chosen units.
    void cancel();

private:
    data::Tdm& dm_;
    std::unique_ptr<data::UnitOfWork> unit_;
    int mainCheck_ = 0;
    int subCheck_ = 0;
    QVariant masaId_;
    QString preparationError_;
    std::exception_ptr preparationFailure_;

    void finish();
};

}  // namespace sv::tables
