#include "reportbuttons.h"

#include <QBoxLayout>
#include <QHBoxLayout>

namespace sv::ui {

ReportButtons addReportButtons(QWidget* owner, QBoxLayout* layout)
{
    auto make = [owner](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, owner);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumSize(90, 36);
        return b;
    };
    ReportButtons r{make(QStringLiteral("Yazdır"), "btn_Yazdir"), make(QStringLiteral("Dizayn"), "btn_Dizayn"),
                    make(QStringLiteral("Çıkış"), "btn_Cikis")};
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {r.btn_Yazdir, r.btn_Dizayn, r.btn_Cikis})
        bar->addWidget(b);
    layout->addLayout(bar);
    return r;
}

}  // namespace sv::ui
