/*
 * Builds the parts of report windows: the three-button row, the date frame, a text filter frame
 * and the period radio group. Each part is added to the caller's box layout and given the object
 * name the window code looks it up by.
 */
#include "reportbuttons.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace sv::ui {

ReportButtons addReportButtons(QWidget* owner, QBoxLayout* layout)
{
    auto make = [owner](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, owner);
        b->setObjectName(QLatin1String(name));
        // Not auto-default, so Enter in a field does not press a report button.
        b->setAutoDefault(false);
        b->setMinimumSize(90, 36);
        return b;
    };
    ReportButtons r{make(QStringLiteral("Yazdır"), "btn_Yazdir"), make(QStringLiteral("Dizayn"), "btn_Dizayn"),
                    make(QStringLiteral("Çıkış"), "btn_Cikis")};
    auto* bar = new QHBoxLayout;
    // The buttons are created and added in the order Yazdır, Dizayn, Çıkış, which is also their
    // tab order.
    for (QPushButton* b : {r.btn_Yazdir, r.btn_Dizayn, r.btn_Cikis})
        bar->addWidget(b);
    layout->addLayout(bar);
    return r;
}

void addReportButtons(QDialog* window, QBoxLayout* layout, QPushButton*& btn_Yazdir, QPushButton*& btn_Dizayn,
                      QPushButton*& btn_Cikis, std::function<void()> print, std::function<void()> design)
{
    const ReportButtons buttons = addReportButtons(window, layout);
    btn_Yazdir = buttons.btn_Yazdir;
    btn_Dizayn = buttons.btn_Dizayn;
    btn_Cikis = buttons.btn_Cikis;
    // print and design are moved into guarded. Çıkış calls reject rather than close, so the
    // window's exec returns Rejected.
    QObject::connect(btn_Yazdir, &QPushButton::clicked, window, guarded(std::move(print)));
    QObject::connect(btn_Dizayn, &QPushButton::clicked, window, guarded(std::move(design)));
    QObject::connect(btn_Cikis, &QPushButton::clicked, window, &QDialog::reject);
}

void placeDateFields(QGroupBox* frame, QDateTimeEdit* from, QDateTimeEdit* to, int minimumWidth)
{
    // The grid layout is set on the frame itself: labels on row 0 with the fields under them on
    // row 1, start in column 0 and end in column 1.
    auto* grid = new QGridLayout(frame);
    from->setObjectName(QStringLiteral("cxDateEdit1"));
    to->setObjectName(QStringLiteral("cxDateEdit2"));
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç :"), frame), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Biitiş :"), frame), 0, 1);
    grid->addWidget(from, 1, 0);
    grid->addWidget(to, 1, 1);
    for (QDateTimeEdit* e : {from, to}) {
        e->setCalendarPopup(true);
        e->setMinimumWidth(minimumWidth);
    }
}

// Lets the header's addDateFrame template add to a layout while QBoxLayout is only
// forward-declared there.
void addToLayout(QBoxLayout* layout, QWidget* widget)
{
    layout->addWidget(widget);
}

QLineEdit* addFilterFrame(QWidget* owner, QBoxLayout* layout, const QString& title)
{
    auto* frame = new QGroupBox(title, owner);
    auto* frameLayout = new QHBoxLayout(frame);
    auto* edit = new QLineEdit(frame);
    // The edit is named edt_Masa whatever the title.
    edit->setObjectName(QStringLiteral("edt_Masa"));
    frameLayout->addWidget(edit);
    layout->addWidget(frame);
    return edit;
}

RadioGroup* addPeriodOption(QWidget* owner, QBoxLayout* layout, ds::Dataset* settings, const QString& column)
{
    auto* group = new RadioGroup(QStringLiteral("Opsiyon"), {QStringLiteral("Tarih"), QStringLiteral("Tümü")}, 2, owner);
    group->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    new RadioBinding(group, settings, column);
    layout->addWidget(group);
    return group;
}

}  // namespace sv::ui
