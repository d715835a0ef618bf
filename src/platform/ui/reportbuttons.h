// The pieces report windows are made of: the frame "Tarih" with the two date fields, a text
// filter, the radio group "Opsiyon" ("Tarih" / "Tümü") on a settings column, and the button row
// every report window ends with: "Yazdır", "Dizayn", "Çıkış".
#pragma once

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPushButton>

#include <functional>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QLineEdit;

namespace sv::ds {
class Dataset;
}

namespace sv::ui {

class RadioGroup;

struct ReportButtons {
    QPushButton* btn_Yazdir;
    QPushButton* btn_Dizayn;
    QPushButton* btn_Cikis;
};

// Adds the row to the layout, the buttons named as the windows' code finds them.
ReportButtons addReportButtons(QWidget* owner, QBoxLayout* layout);
// The same, wired: "Yazdır" runs `print`, "Dizayn" `design` (both guarded), "Çıkış" rejects.
void addReportButtons(QDialog* window, QBoxLayout* layout, QPushButton*& btn_Yazdir, QPushButton*& btn_Dizayn,
                      QPushButton*& btn_Cikis, std::function<void()> print, std::function<void()> design);

// The frame "Tarih": "Başlangıç :" and "Biitiş :" over the fields cxDateEdit1 and cxDateEdit2
// (QDateEdit or QDateTimeEdit), each with its calendar and `minimumWidth` wide.
void placeDateFields(QGroupBox* frame, QDateTimeEdit* from, QDateTimeEdit* to, int minimumWidth);
void addToLayout(QBoxLayout* layout, QWidget* widget);
template <class Edit>
void addDateFrame(QWidget* owner, QBoxLayout* layout, Edit*& from, Edit*& to, int minimumWidth)
{
    auto* frame = new QGroupBox(QStringLiteral("Tarih"), owner);
    from = new Edit(frame);
    to = new Edit(frame);
    placeDateFields(frame, from, to, minimumWidth);
    addToLayout(layout, frame);
}

// A frame titled `title` holding the text filter edt_Masa.
QLineEdit* addFilterFrame(QWidget* owner, QBoxLayout* layout, const QString& title);

// cxDBRadioGroup1 "Opsiyon": "Tarih" or "Tümü", bound to `column` of the settings row.
RadioGroup* addPeriodOption(QWidget* owner, QBoxLayout* layout, ds::Dataset* settings, const QString& column);

}  // namespace sv::ui
