// The template designer: the bands and objects of a template in a tree, their properties in a
// form, the result beside them as it will print with the bound data, and "Kaydet" writing the
// template back into the file it came from.
//
// Everything the designer edits is the declarative template model: it adds and removes bands
// and objects, changes their attributes and orders the objects of a band. What it saves is the
// same XML the engine loads; it never writes anything that runs.
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/prepared.h"
#include "platform/report/template.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>
#include <vector>

class QAction;
class QFormLayout;
class QLabel;
class QMenu;
class QResizeEvent;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace sv::report {

class DesignerWindow : public QDialog {
    Q_OBJECT

public:
    // Loads the template; throws ReportError when it is missing or faulty. Pictures are looked
    // up relative to programDir (empty = the executable's folder).
    DesignerWindow(const QString& templatePath, ReportData data, QString programDir = QString(), QWidget* parent = nullptr);

    ReportTemplate& reportTemplate() { return tmpl_; }
    bool isModified() const { return tmpl_ != saved_; }
    void save();                  // throws ReportError; a faulty template is never written
    // The printer the template prints on (a receipt's configured printer), shown on the tool bar.
    void setPrinter(const QString& printer);
    void refreshPreview();
    QString previewError() const; // empty when the template lays out

    // Selection in the tree. section: the index of the data section, -1 = any / none.
    void selectBand(BandKind kind, int section = -1);
    void selectObject(BandKind kind, int index, int section = -1);
    void selectSection(int section);

    // Objects go into the selected band (or the band of the selected object), after the rest.
    void addObject(ObjectKind kind);  // text, line or rectangle
    void addTextObject() { addObject(ObjectKind::Text); }
    // A picture from a file inside the program folder, stored relative to it. Returns an empty
    // string, or why the file was refused (nothing is added then).
    QString addPicture(const QString& file);
    QString setPictureFile(const QString& file);  // of the selected picture
    // The path of `file` relative to programDir; empty with *error set for a file outside it, a
    // missing file or one that is not a picture.
    static QString relativePicturePath(const QString& programDir, const QString& file, QString* error);

    // Bands where the format allows them: title, page header, summary and page footer once per
    // template; header, footer and no-data once per data section (the selected one); a group
    // header or footer on `groupField` (a new group when the section has none on that field,
    // the selected group when the field is empty). Returns false when the band cannot be added.
    bool addBand(BandKind kind, const QString& groupField = QString());
    void addSection(const QString& source = QString());  // after the selected section
    bool canAddBand(BandKind kind) const;

    void removeSelected();        // object, band (not a section's row) or data section
    void removeSelectedObject() { removeSelected(); }
    void moveSelectedObject(int delta);  // -1 up, +1 down within its band
    bool canUndo() const { return !undo_.empty(); }
    void undo();

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* printerLabel_ = nullptr;
    struct Node {
        PageSetup* page = nullptr;
        DataSection* section = nullptr;
        Group* group = nullptr;
        Band* band = nullptr;
        ReportObject* object = nullptr;
    };
    void rebuildTree();
    void retitle();
    QString titleOf(const Node& node) const;
    void showProperties(const Node& node);
    void updateActions();
    // After an edit: records the state before it for undo (successive edits of one field make
    // one step), refreshes titles and the result.
    void changed(const void* field = nullptr);
    Node selected() const;
    QTreeWidgetItem* findItem(const std::function<bool(const Node&)>& match) const;
    QList<int> pathOf(QTreeWidgetItem* item) const;
    void selectPath(const QList<int>& path);
    QString pictureDir() const;
    void choosePicture(bool replace);
    void addGroupInteractively();
    void showPage();  // the chosen page of the last good result, as wide as the pane

    QString path_;
    QString programDir_;
    ReportData data_;
    ReportTemplate tmpl_;
    ReportTemplate saved_;  // as in the file
    ReportTemplate last_;   // as after the last recorded edit
    std::vector<ReportTemplate> undo_;
    const void* lastField_ = nullptr;
    bool rebuilding_ = false;

    QTreeWidget* tree_ = nullptr;
    QLabel* formTitle_ = nullptr;
    QWidget* form_ = nullptr;
    QFormLayout* formLayout_ = nullptr;
    PreparedReport result_;
    QScrollArea* previewScroll_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* error_ = nullptr;
    QSpinBox* page_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QHash<QTreeWidgetItem*, Node> nodes_;
    QAction* removeAction_ = nullptr;
    QAction* upAction_ = nullptr;
    QAction* downAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QList<QAction*> objectActions_;
    QHash<QAction*, BandKind> bandActions_;
    QAction* sectionAction_ = nullptr;
    QAction* groupAction_ = nullptr;
};

}  // namespace sv::report
