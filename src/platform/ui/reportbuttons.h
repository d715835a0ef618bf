// The button row every report window ends with: "Yazdır", "Dizayn", "Çıkış".
#pragma once

#include <QPushButton>

class QBoxLayout;

namespace sv::ui {

struct ReportButtons {
    QPushButton* btn_Yazdir;
    QPushButton* btn_Dizayn;
    QPushButton* btn_Cikis;
};

// Adds the row to the layout, the buttons named as the windows' code finds them.
ReportButtons addReportButtons(QWidget* owner, QBoxLayout* layout);

}  // namespace sv::ui
