// The frame of the master/detail lists (cash registers and bank accounts, customers, saved
// checks): a window of its own with the master grid cxGrid1 over the detail grid cxGrid2 in the
// splitter cxSplitter1, the status bar StatusBar1, and the pop-up menu PopupMenu1 ("Görünümü
// Kaydet" stores the view through gorunumuKaydet; each grid's columns customised and stored).
#pragma once

#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>

#include <functional>

class QVBoxLayout;

namespace sv::ui {

class MasterDetailList : public QDialog {
    Q_OBJECT
public:
    DataGrid *cxGrid1, *cxGrid2;
    QSplitter* splitter;
    QStatusBar* StatusBar1;
    QMenu* PopupMenu1;

    // "Görünümü Kaydet": the window stores what it keeps of its view.
    virtual void gorunumuKaydet() = 0;

protected:
    // Names the window and gives it its size; bars above the grids go into root() before addGrids.
    MasterDetailList(QWidget* parent, const QString& objectName, const QString& title, const QSize& size);
    QVBoxLayout* root() const { return root_; }

    // A bar a window puts under the master grid or above the detail grid: built in the pane
    // given, which then holds the bar and the grid.
    using PaneBar = std::function<QWidget*(QWidget* pane)>;
    // The grids (named for their stored layouts in `folder`), the status bar and the menu.
    void addGrids(const QString& folder, const QString& masterLayout, const QString& detailLayout,
                  const PaneBar& underMaster = {}, const PaneBar& aboveDetail = {});
    // With the datasets set: the grids' stored column layouts, and the master grid `masterHeight`
    // high when one is stored (above 0).
    void restoreView(int masterHeight);

    // Deleting a list's current row: while `refused` holds, `refusal` is told (title "Uyarı",
    // information icon) and nothing else; otherwise `question` is asked and Yes runs `remove`,
    // whose false (the database kept the row: something was booked on it meanwhile) tells
    // `refusal` too.
    static void deleteAsked(const std::function<bool()>& refused, const QString& refusal, const QString& question,
                            const std::function<bool()>& remove);

    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QVBoxLayout* root_;
    QString folder_;
};

}  // namespace sv::ui
