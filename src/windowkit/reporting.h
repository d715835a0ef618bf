// Showing and designing a template with the data module's bound report slots: every report
// window's "Yazdır"/"önizle" and "Dizayn" go through here.
#pragma once

#include "data/datamodule.h"

class QWidget;

namespace sv::windowkit {

// The preview of the template over what the slots hold now; "Dizayn" in it opens the designer
// and shows the result again afterwards. Throws report::ReportError for a missing or faulty
// template.
// A receipt names its settings printer column ("YAZICI_1" …): the preview prints there first and
// the designer shows it.
void previewReport(data::Tdm& dm, const QString& templateName, QWidget* parent, const char* printerColumn = nullptr);

// The designer on the template, with the slots' data for its live result.
void designReport(data::Tdm& dm, const QString& templateName, QWidget* parent, const char* printerColumn = nullptr);

}  // namespace sv::windowkit
