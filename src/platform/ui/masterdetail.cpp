/*
 * Provides the base window for master/detail lists. The constructor makes a window with an empty,
 * margin-free vertical root layout, and a subclass adds its own bars to root(). addGrids then
 * builds the splitter with both grids, the status bar and the pop-up menu, and restoreView later
 * applies stored layouts. addGrids must run before restoreView and before the menu can pop up,
 * since both use the members it sets.
 */
#include "platform/ui/masterdetail.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QContextMenuEvent>
#include <QVBoxLayout>

namespace sv::ui {

namespace {

// A pane of the splitter holding a bar and a grid, edge to edge.
QVBoxLayout* pane(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

DataGrid* grid(QWidget* parent, const QString& name, const QString& layoutName)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(name);
    g->setLayoutName(layoutName);
    return g;
}

}  // namespace

MasterDetailList::MasterDetailList(QWidget* parent, const QString& objectName, const QString& title,
                                   const QSize& size)
    : QDialog(parent, Qt::Window)
{
    setObjectName(objectName);
    setWindowTitle(title);
    resize(size);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
}

void MasterDetailList::addGrids(const QString& folder, const QString& masterLayout, const QString& detailLayout,
                                const PaneBar& underMaster, const PaneBar& aboveDetail)
{
    folder_ = folder;
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("cxSplitter1"));
    // With a bar, the grid and the bar share a zero-margin pane in the splitter, and the grid
    // takes all the stretch so the bar keeps its own height. Without a bar, the grid itself is the
    // splitter's pane.
    if (underMaster) {
        auto* upper = new QWidget(splitter);
        QVBoxLayout* layout = pane(upper);
        cxGrid1 = grid(upper, QStringLiteral("cxGrid1"), masterLayout);
        layout->addWidget(cxGrid1, 1);
        layout->addWidget(underMaster(upper));
    } else {
        cxGrid1 = grid(splitter, QStringLiteral("cxGrid1"), masterLayout);
    }
    if (aboveDetail) {
        auto* lower = new QWidget(splitter);
        QVBoxLayout* layout = pane(lower);
        layout->addWidget(aboveDetail(lower));
        cxGrid2 = grid(lower, QStringLiteral("cxGrid2"), detailLayout);
        layout->addWidget(cxGrid2, 1);
    } else {
        cxGrid2 = grid(splitter, QStringLiteral("cxGrid2"), detailLayout);
    }
    // Stretch 1 gives the splitter all spare height between any bars added earlier and the status
    // bar below.
    root_->addWidget(splitter, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    root_->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The save actions run through guarded and read folder_ only when triggered; the
    // column-chooser toggles call the grids directly.
    connect(PopupMenu1->addAction(QStringLiteral("Görünümü Kaydet")), &QAction::triggered, this,
            guarded([this] { gorunumuKaydet(); }));
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Grid Başlık Özelleştir")), &QAction::triggered, this,
            [this] { cxGrid1->toggleColumnChooser(); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Başlık Kaydet")), &QAction::triggered, this,
            guarded([this] { cxGrid1->saveLayout(folder_); }));
    connect(PopupMenu1->addAction(QStringLiteral("Grid Detay Özelleştir")), &QAction::triggered, this,
            [this] { cxGrid2->toggleColumnChooser(); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Detay Kaydet")), &QAction::triggered, this,
            guarded([this] { cxGrid2->saveLayout(folder_); }));
}

void MasterDetailList::restoreView(int masterHeight)
{
    cxGrid1->restoreLayout(folder_);
    cxGrid2->restoreLayout(folder_);
    // The detail pane gets what is left, but at least 200. In a 600-high window a stored 450 gives
    // {450, 200} and 300 gives {300, 300}; a value of 0 or less leaves the splitter untouched.
    if (masterHeight > 0)
        splitter->setSizes({masterHeight, qMax(200, height() - masterHeight)});
}

void MasterDetailList::deleteAsked(const std::function<bool()>& refused, const QString& refusal,
                                   const QString& question, const std::function<bool()>& remove)
{
    auto tell = [&refusal] { prompter().message(refusal, QStringLiteral("Uyarı"), MessageIcon::Information); };
    if (refused()) {
        tell();
        return;
    }
    if (!prompter().question(question))
        return;
    if (!remove())
        tell();
}

void MasterDetailList::contextMenuEvent(QContextMenuEvent* event)
{
    // exec blocks until the menu closes and shows it at the event's global position.
    PopupMenu1->exec(event->globalPos());
}

}  // namespace sv::ui
