// Tr_LOG ("Log Raporları"): what was taken back — cancelled lines, deleted checks, deleted cash
// movements, changed lines — each kind with its own template. Its period "Opsiyon" is the sales
// analysis's.
#pragma once

#include "periodwindow.h"

class Tr_LOG : public TrPeriodBase {
    Q_OBJECT
public:
    Tr_LOG(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);

    sv::ui::RadioGroup* cxRadioGroup1;  // the kind; none chosen on opening

    sv::reports::LogKind kind() const;
    bool prepare() override;

protected:
    QString templateName() const override { return sv::reports::logTemplate(kind()); }
};
