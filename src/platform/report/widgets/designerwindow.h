// The template designer: the bands and objects of a template in a tree, their properties in a
// form, the result beside them as it will print with the bound data, and "Kaydet" writing the
// template back into the file it came from.
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/template.h"

#include <QDialog>
#include <QHash>

class QFormLayout;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace sv::report {

class DesignerWindow : public QDialog {
    Q_OBJECT

public:
    // Loads the template; throws ReportError when it is missing or faulty.
    DesignerWindow(const QString& templatePath, ReportData data, QString programDir = QString(), QWidget* parent = nullptr);

    ReportTemplate& reportTemplate() { return tmpl_; }
    bool isModified() const { return modified_; }
    void save();                  // throws ReportError
    void selectBand(BandKind kind, int section = -1);
    void addTextObject();         // to the selected band
    void removeSelectedObject();
    void refreshPreview();
    QString previewError() const; // empty when the template lays out

protected:
    void reject() override;

private:
    struct Node {
        PageSetup* page = nullptr;
        DataSection* section = nullptr;
        Band* band = nullptr;
        ReportObject* object = nullptr;
    };
    void rebuildTree();
    void showProperties(const Node& node);
    void changed();
    Node selected() const;

    QString path_;
    QString programDir_;
    ReportData data_;
    ReportTemplate tmpl_;
    bool modified_ = false;
    QTreeWidget* tree_ = nullptr;
    QWidget* form_ = nullptr;
    QFormLayout* formLayout_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* error_ = nullptr;
    QHash<QTreeWidgetItem*, Node> nodes_;
};

}  // namespace sv::report
