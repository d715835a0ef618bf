/*
 * A dialog for editing one report template, with a live preview of the result. The template is
 * loaded into tmpl_ and shown as a tree: the page node, then the bands and their objects in print
 * order. The form for the selected node binds its widgets by reference to fields inside tmpl_.
 * Every edit goes through changed(), which records an undo snapshot, retitles the tree, updates
 * the actions and re-renders the preview through an XML round trip and prepareReport. Tree nodes
 * hold raw pointers into tmpl_, so every structural edit must mutate tmpl_, then call
 * rebuildTree(), then reselect, then call changed(), in that order.
 */
#include "platform/report/widgets/designerwindow.h"

#include "platform/report/engine.h"
#include "platform/report/render.h"
#include "platform/report/reporterror.h"
#include "platform/text/numbermask.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace sv::report {

namespace {

// Maximum number of snapshots in undo_; pushing the 201st drops the oldest, so older edits can no
// longer be undone.
constexpr size_t kUndoDepth = 200;

// Display name of each band kind, used in tree titles, form titles and the band menu; a value
// outside the switch gives an empty string.
QString bandName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title: return QStringLiteral("Rapor başlığı");
    case BandKind::PageHeader: return QStringLiteral("Sayfa başlığı");
    case BandKind::Header: return QStringLiteral("Sütun başlığı");
    case BandKind::GroupHeader: return QStringLiteral("Grup başlığı");
    case BandKind::Row: return QStringLiteral("Satır");
    case BandKind::GroupFooter: return QStringLiteral("Grup altı");
    case BandKind::Footer: return QStringLiteral("Veri altı");
    case BandKind::NoData: return QStringLiteral("Veri yoksa");
    case BandKind::Summary: return QStringLiteral("Özet");
    case BandKind::PageFooter: return QStringLiteral("Sayfa altı");
    }
    return {};
}

// Tree label of an object. Text whitespace is collapsed, and text longer than 40 characters is cut
// to 39 plus an ellipsis, so a 45-character text shows as 40 characters. A picture shows its
// stored file name.
QString objectTitle(const ReportObject& o)
{
    switch (o.kind) {
    case ObjectKind::Text: {
        QString t = o.text.simplified();
        if (t.size() > 40)
            t = t.left(39) + QChar(0x2026);
        return QStringLiteral("Metin: %1").arg(t);
    }
    case ObjectKind::Line: return QStringLiteral("Çizgi");
    case ObjectKind::Rect: return QStringLiteral("Dikdörtgen");
    case ObjectKind::Picture: return QStringLiteral("Resim: %1").arg(o.text);
    }
    return {};
}

// Formats a length in the user's locale with up to 6 significant digits and a unit suffix, so 6
// becomes "6 mm".
QString mm(double v)
{
    return QLocale().toString(v, 'g', 6) + QStringLiteral(" mm");
}

// Builds a spin box without connecting it. The value is set here, before any caller connects
// valueChanged, so that the initial value records no edit. The step is 0.1 for more than one
// decimal and 0.5 otherwise.
QDoubleSpinBox* number(double value, double min, double max, int decimals, const QString& name)
{
    auto* s = new QDoubleSpinBox;
    s->setObjectName(name);
    s->setRange(min, max);
    s->setDecimals(decimals);
    s->setSingleStep(decimals > 1 ? 0.1 : 0.5);
    s->setValue(value);
    s->setAccelerated(true);
    return s;
}

// Editable combo whose typed text is never added to the list (NoInsert). The current text is set
// before any connection, so it fires nothing that reaches the model.
QComboBox* editableCombo(const QString& name, const QStringList& items, const QString& current, const QString& placeholder)
{
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(current);
    if (c->lineEdit())
        c->lineEdit()->setPlaceholderText(placeholder);
    return c;
}

// Returns the optional that holds exactly this band, compared by address, or null. removeSelected
// uses it to find which slot owns the selected band.
std::optional<Band>* optionalHolding(std::optional<Band>& slot, const Band* band)
{
    return slot && &*slot == band ? &slot : nullptr;
}

}  // namespace

// ReportTemplate::load throws ReportError for a missing or faulty file; it is not caught here, so
// the caller gets the exception and no dialog is built.
DesignerWindow::DesignerWindow(const QString& templatePath, ReportData data, QString programDir, QWidget* parent)
    : QDialog(parent), path_(templatePath), programDir_(std::move(programDir)), data_(std::move(data)),
      tmpl_(ReportTemplate::load(templatePath))
{
    // saved_ is the state on disk and last_ is the state before the next edit. Both start as the
    // loaded template, so a new dialog is unmodified and the first edit pushes the loaded state
    // onto the undo stack.
    saved_ = tmpl_;
    last_ = tmpl_;
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("Rapor Dizayn - %1").arg(tmpl_.caption.isEmpty() ? tmpl_.name : tmpl_.caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 780);

    // Tool bar: objects, bands, order, removal, undo.
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("tb_Dizayn"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    // Creates one toolbar action that adds an object. It is kept in objectActions_ so that
    // updateActions enables it only while a band, or an object inside a band, is selected.
    auto objectAction = [this, bar](const QString& text, const QString& name, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        bar->addAction(a);
        objectActions_.append(a);
        return a;
    };
    printerLabel_ = new QLabel;
    printerLabel_->setObjectName(QStringLiteral("lbl_Yazici"));
    bar->addWidget(printerLabel_);
    auto* addLabel = new QLabel(QStringLiteral("  Ekle: "));
    bar->addWidget(addLabel);
    // Text, line and rectangle are added directly. A picture first needs a file, so that action
    // opens the file dialog instead.
    objectAction(QStringLiteral("Metin"), QStringLiteral("act_MetinEkle"), [this] { addObject(ObjectKind::Text); });
    objectAction(QStringLiteral("Çizgi"), QStringLiteral("act_CizgiEkle"), [this] { addObject(ObjectKind::Line); });
    objectAction(QStringLiteral("Dikdörtgen"), QStringLiteral("act_DikdortgenEkle"), [this] { addObject(ObjectKind::Rect); });
    objectAction(QStringLiteral("Resim…"), QStringLiteral("act_ResimEkle"), [this] { choosePicture(false); });

    auto* bandMenu = new QMenu(this);
    bandMenu->setObjectName(QStringLiteral("mnu_BantEkle"));
    // Each band menu entry is recorded with its kind in bandActions_, so that updateActions can
    // enable it through canAddBand. Its object name ends in the enum's integer value.
    auto bandAction = [this, bandMenu](BandKind kind) {
        auto* a = bandMenu->addAction(bandName(kind));
        a->setObjectName(QStringLiteral("act_Bant_%1").arg(int(kind)));
        connect(a, &QAction::triggered, this, [this, kind] { addBand(kind); });
        bandActions_.insert(a, kind);
    };
    bandAction(BandKind::Title);
    bandAction(BandKind::PageHeader);
    bandAction(BandKind::Summary);
    bandAction(BandKind::PageFooter);
    bandMenu->addSeparator();
    // Adding a data section needs no selection; updateActions never disables this action.
    sectionAction_ = bandMenu->addAction(QStringLiteral("Veri bölümü"));
    sectionAction_->setObjectName(QStringLiteral("act_VeriBolumu"));
    connect(sectionAction_, &QAction::triggered, this, [this] { addSection(); });
    bandMenu->addSeparator();
    bandAction(BandKind::Header);
    // Asks for a field and adds both a group header and a group footer for it; updateActions
    // enables it only inside a data section.
    groupAction_ = bandMenu->addAction(QStringLiteral("Grup (alana göre)…"));
    groupAction_->setObjectName(QStringLiteral("act_Grup"));
    connect(groupAction_, &QAction::triggered, this, &DesignerWindow::addGroupInteractively);
    bandAction(BandKind::GroupHeader);
    bandAction(BandKind::GroupFooter);
    bandAction(BandKind::Footer);
    bandAction(BandKind::NoData);
    // The menu re-checks the actions each time it opens, so its entries match the current
    // selection even when nothing else has called updateActions since the selection changed.
    connect(bandMenu, &QMenu::aboutToShow, this, &DesignerWindow::updateActions);
    auto* bandButton = new QToolButton;
    bandButton->setObjectName(QStringLiteral("btn_BantEkle"));
    bandButton->setText(QStringLiteral("Bant Ekle"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bandButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bandButton->setStyleSheet(QStringLiteral("QToolButton { padding-right: 14px; }"));
    bar->addSeparator();
    bar->addWidget(bandButton);
    bar->addSeparator();

    upAction_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Yukarı"));
    upAction_->setObjectName(QStringLiteral("act_Yukari"));
    // Up and down swap the selected object with its neighbour in the band's object list; the tree
    // order follows that list.
    connect(upAction_, &QAction::triggered, this, [this] { moveSelectedObject(-1); });
    downAction_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Aşağı"));
    downAction_->setObjectName(QStringLiteral("act_Asagi"));
    connect(downAction_, &QAction::triggered, this, [this] { moveSelectedObject(1); });
    removeAction_ = bar->addAction(style()->standardIcon(QStyle::SP_DialogDiscardButton), QStringLiteral("Sil"));
    removeAction_->setObjectName(QStringLiteral("act_Sil"));
    connect(removeAction_, &QAction::triggered, this, &DesignerWindow::removeSelected);
    bar->addSeparator();
    undoAction_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Geri Al"));
    undoAction_->setObjectName(QStringLiteral("act_GeriAl"));
    // The undo shortcut applies to the whole window, not only to the tree.
    undoAction_->setShortcut(QKeySequence::Undo);
    undoAction_->setShortcutContext(Qt::WindowShortcut);
    connect(undoAction_, &QAction::triggered, this, &DesignerWindow::undo);

    // Left: the tree above the form of the selected node.
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("tree_Bantlar"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    // Delete is bound to the tree alone (WidgetShortcut), so pressing Delete in a form field edits
    // the text instead of removing the selected node.
    auto* removeKey = new QAction(tree_);
    removeKey->setShortcut(QKeySequence::Delete);
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    tree_->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &DesignerWindow::removeSelected);
    formTitle_ = new QLabel;
    formTitle_->setObjectName(QStringLiteral("lbl_Ozellikler"));
    formTitle_->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px 2px;"));
    formTitle_->setWordWrap(true);
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("frm_Ozellikler"));
    formLayout_ = new QFormLayout(form_);
    formLayout_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    formLayout_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* formScroll = new QScrollArea;
    formScroll->setWidgetResizable(true);
    formScroll->setWidget(form_);

    auto* props = new QWidget;
    auto* propsLayout = new QVBoxLayout(props);
    propsLayout->setContentsMargins(0, 0, 0, 0);
    propsLayout->setSpacing(2);
    propsLayout->addWidget(formTitle_);
    propsLayout->addWidget(formScroll, 1);

    // Right: the result with the bound data, and the error of a faulty edit above it.
    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("lbl_Onizleme"));
    previewScroll_ = new QScrollArea;
    previewScroll_->setBackgroundRole(QPalette::Dark);
    previewScroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    previewScroll_->setWidget(preview_);
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("lbl_Hata"));
    error_->setWordWrap(true);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setStyleSheet(QStringLiteral("color: #b00020; background: #fdecee; border: 1px solid #e8a0a8; padding: 4px;"));
    error_->hide();
    // The range stays 1..1 until refreshPreview sets it from the page count of the prepared
    // report.
    page_ = new QSpinBox;
    page_->setObjectName(QStringLiteral("spn_Sayfa"));
    page_->setRange(1, 1);
    pageCount_ = new QLabel;
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(QStringLiteral("Sonuç, sayfa")));
    pageRow->addWidget(page_);
    pageRow->addWidget(pageCount_);
    pageRow->addStretch();
    // Changing the page number re-renders only that page from result_; nothing is prepared again.
    connect(page_, &QSpinBox::valueChanged, this, &DesignerWindow::showPage);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(pageRow);
    rightLayout->addWidget(error_);
    rightLayout->addWidget(previewScroll_, 1);

    // Three panes: what there is, what it looks like in detail, what it prints.
    auto* split = new QSplitter;
    split->setChildrenCollapsible(false);
    split->addWidget(tree_);
    split->addWidget(props);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 3);
    split->setSizes({330, 350, 520});

    auto* saveButton = new QPushButton(QStringLiteral("Kaydet"));
    saveButton->setObjectName(QStringLiteral("btn_Kaydet"));
    auto* close = new QPushButton(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("btn_Kapat"));
    // Without autoDefault, pressing Enter in a form field does not trigger the save or close
    // button of the dialog.
    saveButton->setAutoDefault(false);
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    auto* file = new QLabel(QDir::toNativeSeparators(path_));
    file->setStyleSheet(QStringLiteral("color: gray;"));
    buttons->addWidget(file, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // While rebuildTree clears and refills the tree, currentItemChanged fires for items whose
    // nodes point into data that may be gone; the guard skips those calls.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (rebuilding_)
            return;
        showProperties(nodes_.value(item));
        updateActions();
    });
    // A failed save only shows the message. saved_ is not updated, so the dialog still counts as
    // modified.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        try {
            save();
        } catch (const ReportError& e) {
            QMessageBox::warning(this, QStringLiteral("Kaydedilemedi"), e.message());
        }
    });
    // Closing goes through reject, which asks before changes that have not been saved are lost.
    connect(close, &QPushButton::clicked, this, &DesignerWindow::reject);

    // rebuildTree always adds the page node first, so the initial selection is the page form.
    rebuildTree();
    if (tree_->topLevelItemCount() > 0)
        tree_->setCurrentItem(tree_->topLevelItem(0));
    updateActions();
    refreshPreview();
}

// ---- tree ------------------------------------------------------------------------------------

void DesignerWindow::rebuildTree()
{
    // Set for the whole rebuild so that the currentItemChanged handler ignores the items that are
    // being cleared and created.
    rebuilding_ = true;
    showProperties(Node{});  // the form refers into the template; drop it before the tree
    nodes_.clear();
    tree_->clear();
    QFont bold = tree_->font();
    bold.setBold(true);
    // Adds one band item and one child item per object. Each node carries its section and group as
    // well, so that actions on a band or object know where it sits.
    auto addBand = [&](QTreeWidgetItem* parent, Band& b, DataSection* section, Group* group) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setFont(0, bold);
        // Node fields in order: page, section, group, band, object. Only the fields that apply are
        // set.
        nodes_.insert(item, Node{nullptr, section, group, &b, nullptr});
        for (ReportObject& o : b.objects)
            nodes_.insert(new QTreeWidgetItem(item), Node{nullptr, section, group, &b, &o});
    };
    // The page node is always the first top-level item, which selectPath and the constructor rely
    // on.
    nodes_.insert(new QTreeWidgetItem(tree_), Node{&tmpl_.page, nullptr, nullptr, nullptr, nullptr});
    if (tmpl_.title) addBand(nullptr, *tmpl_.title, nullptr, nullptr);
    if (tmpl_.pageHeader) addBand(nullptr, *tmpl_.pageHeader, nullptr, nullptr);
    // The nodes of each section follow print order: data header, group headers from outermost to
    // innermost, row, group footers from innermost to outermost, footer, and finally the band used
    // when there is no data.
    for (DataSection& s : tmpl_.sections) {
        auto* item = new QTreeWidgetItem(tree_);
        item->setFont(0, bold);
        item->setForeground(0, QColor(0x1f, 0x4e, 0x8c));
        nodes_.insert(item, Node{nullptr, &s, nullptr, nullptr, nullptr});
        if (s.header) addBand(item, *s.header, &s, nullptr);
        for (Group& g : s.groups)
            if (g.header) addBand(item, *g.header, &s, &g);
        addBand(item, s.row, &s, nullptr);
        // Footers are walked in reverse so they close the groups in the opposite order of the
        // headers, nesting them.
        for (auto g = s.groups.rbegin(); g != s.groups.rend(); ++g)
            if (g->footer) addBand(item, *g->footer, &s, &*g);
        if (s.footer) addBand(item, *s.footer, &s, nullptr);
        if (s.noData) addBand(item, *s.noData, &s, nullptr);
    }
    if (tmpl_.summary) addBand(nullptr, *tmpl_.summary, nullptr, nullptr);
    if (tmpl_.pageFooter) addBand(nullptr, *tmpl_.pageFooter, nullptr, nullptr);
    // Items are created without text; retitle fills in every label from its node.
    retitle();
    tree_->expandAll();
    rebuilding_ = false;
}

// Builds the tree label of a node. The page shows its paper kind and whether it is landscape. A
// band shows its kind, its group field, its height after two spaces and "(", and whether it has a
// condition. A section shows its source and its filter. showProperties cuts band titles at that "
// (" to get a form title without the height.
QString DesignerWindow::titleOf(const Node& n) const
{
    if (n.page) {
        const QString paper = n.page->paper == PageSetup::Paper::A4       ? QStringLiteral("A4")
                              : n.page->paper == PageSetup::Paper::Roll80 ? QStringLiteral("80 mm rulo")
                                                                          : QStringLiteral("özel kâğıt");
        return QStringLiteral("Sayfa (%1%2)").arg(paper, n.page->landscape ? QStringLiteral(", yatay") : QString());
    }
    if (n.object)
        return objectTitle(*n.object);
    if (n.band) {
        QString t = bandName(n.band->kind);
        if (n.group)
            t += QStringLiteral(": %1").arg(n.group->field);
        t += QStringLiteral("  (%1)").arg(mm(n.band->height));
        if (!n.band->when.isEmpty())
            t += QStringLiteral("  koşullu");
        return t;
    }
    if (n.section) {
        QString t = QStringLiteral("Veri: %1").arg(n.section->source);
        if (!n.section->filter.isEmpty())
            t += QStringLiteral("  süzgeç: %1").arg(n.section->filter);
        return t;
    }
    return {};
}

void DesignerWindow::retitle()
{
    // Runs after every edit because any field can change a label. Items whose text is unchanged
    // are left alone.
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it) {
        const QString t = titleOf(it.value());
        if (it.key()->text(0) != t)
            it.key()->setText(0, t);
    }
}

// An unknown or null current item yields a Node with every pointer null, which every caller treats
// as "nothing selected".
DesignerWindow::Node DesignerWindow::selected() const
{
    return nodes_.value(tree_->currentItem());
}

// Walks the tree top-down in display order and returns the first item whose node matches, or null
// if none does.
QTreeWidgetItem* DesignerWindow::findItem(const std::function<bool(const Node&)>& match) const
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const auto n = nodes_.constFind(*it);
        if (n != nodes_.constEnd() && match(n.value()))
            return *it;
    }
    return nullptr;
}

// Path of indices from the top level down to the item. For example, the third object of the second
// band in the fourth top-level item gives [3, 1, 2]; a null item gives an empty list. Indices
// survive a rebuild, but item and node pointers do not.
QList<int> DesignerWindow::pathOf(QTreeWidgetItem* item) const
{
    QList<int> path;
    for (; item; item = item->parent())
        path.prepend(item->parent() ? item->parent()->indexOfChild(item) : tree_->indexOfTopLevelItem(item));
    return path;
}

void DesignerWindow::selectPath(const QList<int>& path)
{
    // The nearest item that still exists: an index past the end falls back to the last one,
    // an item that lost its children stays selected itself.
    QTreeWidgetItem* item = nullptr;
    // Example: a path [2, 1, 5] after the band at [2, 1] has dropped to 5 objects selects its
    // object 4. If the band has no objects left, the loop stops and the band stays selected.
    for (int index : path) {
        const int count = item ? item->childCount() : tree_->topLevelItemCount();
        if (count == 0)
            break;
        item = item ? item->child(std::min(index, count - 1)) : tree_->topLevelItem(std::min(index, count - 1));
    }
    if (item)
        tree_->setCurrentItem(item);
}

// A negative section matches a band of this kind anywhere; otherwise the band must belong to that
// section. The first match in tree order is selected, and nothing changes if there is none.
void DesignerWindow::selectBand(BandKind kind, int section)
{
    const DataSection* s = section >= 0 && size_t(section) < tmpl_.sections.size() ? &tmpl_.sections[size_t(section)] : nullptr;
    if (auto* item = findItem([&](const Node& n) {
            return n.band && !n.object && n.band->kind == kind && (section < 0 || n.section == s);
        }))
        tree_->setCurrentItem(item);
}

// First selects the band, then the object at that index in the selected band. It stops without
// selecting an object if the band was not found or the index is out of range.
void DesignerWindow::selectObject(BandKind kind, int index, int section)
{
    selectBand(kind, section);
    const Node n = selected();
    if (!n.band || n.band->kind != kind || index < 0 || size_t(index) >= n.band->objects.size())
        return;
    const ReportObject* o = &n.band->objects[size_t(index)];
    if (auto* item = findItem([o](const Node& m) { return m.object == o; }))
        tree_->setCurrentItem(item);
}

// Selects the section's own node, not one of its bands; an out-of-range index does nothing.
void DesignerWindow::selectSection(int section)
{
    if (section < 0 || size_t(section) >= tmpl_.sections.size())
        return;
    const DataSection* s = &tmpl_.sections[size_t(section)];
    if (auto* item = findItem([s](const Node& n) { return n.section == s && !n.band; }))
        tree_->setCurrentItem(item);
}

// Enables each action from the current selection. The page node can never be removed, and neither
// can a row band, because a section always keeps its row.
void DesignerWindow::updateActions()
{
    const Node n = selected();
    for (QAction* a : objectActions_)
        a->setEnabled(n.band != nullptr);
    removeAction_->setEnabled(n.object || (n.band && n.band->kind != BandKind::Row) || (n.section && !n.band));
    // The object's position comes from its address within the band's vector, so up is enabled
    // unless it is first and down unless it is last.
    const long index = n.object ? long(n.object - n.band->objects.data()) : -1;
    upAction_->setEnabled(n.object && index > 0);
    downAction_->setEnabled(n.object && size_t(index + 1) < n.band->objects.size());
    undoAction_->setEnabled(canUndo());
    for (auto it = bandActions_.cbegin(); it != bandActions_.cend(); ++it)
        it.key()->setEnabled(canAddBand(it.value()));
    // Group bands can be added anywhere inside a data section, whether the section node, one of
    // its bands or one of their objects is selected.
    groupAction_->setEnabled(n.section != nullptr);
}

// ---- properties --------------------------------------------------------------------------------

void DesignerWindow::showProperties(const Node& node)
{
    // A newly shown form always starts a new undo step, even if its first edit is to the same
    // field as the last edit.
    lastField_ = nullptr;
    // Removing the rows deletes their widgets, and with them the connections that hold references
    // into tmpl_. Those references are valid only until the next structural edit, which is why
    // rebuildTree empties the form first.
    while (formLayout_->rowCount() > 0)
        formLayout_->removeRow(0);
    formTitle_->clear();

    // The text is set before the connection, so the initial value records nothing. The equality
    // test keeps a text that is set back to its current value from making an undo step.
    auto line = [this](const QString& label, const QString& name, QString& field, const QString& placeholder = QString()) {
        auto* e = new QLineEdit(field);
        e->setObjectName(name);
        e->setPlaceholderText(placeholder);
        connect(e, &QLineEdit::textChanged, this, [this, &field](const QString& v) {
            if (field == v)
                return;
            field = v;
            changed(&field);
        });
        formLayout_->addRow(label, e);
        return e;
    };
    auto combo = [this](const QString& label, QComboBox* c, QString& field) {
        connect(c, &QComboBox::currentTextChanged, this, [this, &field](const QString& v) {
            if (field == v)
                return;
            field = v;
            changed(&field);
        });
        formLayout_->addRow(label, c);
        return c;
    };
    // number() has already set the value before this connection, so only real changes by the user
    // reach the model.
    auto num = [this](const QString& label, const QString& name, double& field, double min, double max, int decimals = 2) {
        auto* s = number(field, min, max, decimals, name);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, &field](double v) {
            field = v;
            changed(&field);
        });
        formLayout_->addRow(label, s);
        return s;
    };
    // The initial state is set before toggled is connected, so building the form does not record
    // an edit.
    auto check = [this](const QString& label, const QString& name, bool& field) {
        auto* c = new QCheckBox(label);
        c->setObjectName(name);
        c->setChecked(field);
        connect(c, &QCheckBox::toggled, this, [this, &field](bool v) {
            field = v;
            changed(&field);
        });
        formLayout_->addRow(QString(), c);
        return c;
    };
    // The item index is cast straight to the enum, so the items must be listed in enum order;
    // index 1 of the paper list becomes Paper::Roll80.
    auto choice = [this](const QString& label, const QString& name, const QStringList& items, int current, auto apply) {
        auto* c = new QComboBox;
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(current);
        connect(c, &QComboBox::currentIndexChanged, this, apply);
        formLayout_->addRow(label, c);
        return c;
    };
    // An empty field stores an invalid colour, which the model reads as black or as no fill. Text
    // that does not parse turns red and leaves the model unchanged. The pick button writes the
    // chosen colour's name into the line edit, so the model is updated through the same
    // textChanged path; cancelling the dialog changes nothing.
    auto color = [this](const QString& label, const QString& name, QColor& field) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* e = new QLineEdit(field.isValid() ? field.name() : QString());
        e->setObjectName(name);
        e->setPlaceholderText(QStringLiteral("yok"));
        auto* pick = new QToolButton;
        pick->setText(QStringLiteral("…"));
        h->addWidget(e, 1);
        h->addWidget(pick);
        connect(e, &QLineEdit::textChanged, this, [this, e, &field](const QString& v) {
            const QString s = v.trimmed();
            const QColor c = s.isEmpty() ? QColor() : QColor::fromString(s);
            const bool bad = !s.isEmpty() && !c.isValid();
            e->setStyleSheet(bad ? QStringLiteral("color: #b00020;") : QString());
            if (bad || c == field)
                return;
            field = c;
            changed(&field);
        });
        connect(pick, &QToolButton::clicked, this, [this, e, &field] {
            const QColor c = QColorDialog::getColor(field.isValid() ? field : QColor(Qt::black), this);
            if (c.isValid())
                e->setText(c.name());
        });
        formLayout_->addRow(label, row);
    };
    // The empty first entry lets a field keep or return to "no font", which for objects means the
    // page's font.
    const QStringList fonts = QStringList{QString()} + QFontDatabase::families();

    if (node.page) {
        formTitle_->setText(QStringLiteral("Sayfa"));
        PageSetup& p = *node.page;
        // The template's caption is edited on the page node.
        line(QStringLiteral("Rapor adı"), QStringLiteral("edt_RaporAdi"), tmpl_.caption);
        choice(QStringLiteral("Kâğıt"), QStringLiteral("cmb_Kagit"),
               {QStringLiteral("A4"), QStringLiteral("80 mm rulo"), QStringLiteral("Özel")}, int(p.paper), [this, &p](int i) {
                   p.paper = PageSetup::Paper(i);
                   changed(&p.paper);
               });
        check(QStringLiteral("Yatay"), QStringLiteral("chk_Yatay"), p.landscape);
        // The paper size can be edited only for custom paper; the enabled state follows the paper
        // combo's current index.
        auto* width = num(QStringLiteral("Kâğıt eni"), QStringLiteral("spn_KagitEni"), p.width, 10, 2000, 1);
        auto* height = num(QStringLiteral("Kâğıt boyu"), QStringLiteral("spn_KagitBoyu"), p.height, 10, 5000, 1);
        width->setEnabled(p.paper == PageSetup::Paper::Custom);
        height->setEnabled(p.paper == PageSetup::Paper::Custom);
        // The combo is found by its object name because the value returned by choice was not kept.
        auto* paper = form_->findChild<QComboBox*>(QStringLiteral("cmb_Kagit"));
        connect(paper, &QComboBox::currentIndexChanged, width, [width, height](int i) {
            width->setEnabled(i == int(PageSetup::Paper::Custom));
            height->setEnabled(i == int(PageSetup::Paper::Custom));
        });
        num(QStringLiteral("Sol kenar"), QStringLiteral("spn_SolKenar"), p.marginLeft, 0, 100);
        num(QStringLiteral("Üst kenar"), QStringLiteral("spn_UstKenar"), p.marginTop, 0, 100);
        num(QStringLiteral("Sağ kenar"), QStringLiteral("spn_SagKenar"), p.marginRight, 0, 100);
        num(QStringLiteral("Alt kenar"), QStringLiteral("spn_AltKenar"), p.marginBottom, 0, 100);
        combo(QStringLiteral("Yazı tipi"), editableCombo(QStringLiteral("cmb_SayfaYaziTipi"), fonts, p.font, QString()), p.font);
        num(QStringLiteral("Yazı boyu"), QStringLiteral("spn_YaziBoyu"), p.fontSize, 1, 96, 1);
    } else if (node.object) {
        ReportObject& o = *node.object;
        // Band title without the height suffix, so the form title names the band, and the group
        // field where there is one.
        const QString where = titleOf(Node{nullptr, node.section, node.group, node.band, nullptr}).section(QStringLiteral("  ("), 0, 0);
        if (o.kind == ObjectKind::Line) {
            formTitle_->setText(QStringLiteral("Çizgi — %1").arg(where));
            // The model keeps the far end as an offset from the start; the form shows both ends as
            // points, and moving the start leaves the far end where it is.
            auto* x1 = number(o.x, -500, 2000, 2, QStringLiteral("spn_X"));
            auto* y1 = number(o.y, -500, 2000, 2, QStringLiteral("spn_Y"));
            auto* x2 = number(o.x + o.width, -500, 2000, 2, QStringLiteral("spn_X2"));
            auto* y2 = number(o.y + o.height, -500, 2000, 2, QStringLiteral("spn_Y2"));
            // All four boxes are read on every change. Example: X1 10 and X2 100 give width 90;
            // moving X1 to 20 gives width 80, and the far end stays at 100. A far end before the
            // start gives a negative width or height.
            auto apply = [this, &o, x1, y1, x2, y2] {
                o.x = x1->value();
                o.y = y1->value();
                o.width = x2->value() - o.x;
                o.height = y2->value() - o.y;
                changed(&o);
            };
            // All four boxes record under the same key, &o, so dragging any of them in a row
            // undoes as one step.
            for (auto* s : {x1, y1, x2, y2})
                connect(s, &QDoubleSpinBox::valueChanged, this, apply);
            formLayout_->addRow(QStringLiteral("X1"), x1);
            formLayout_->addRow(QStringLiteral("Y1"), y1);
            formLayout_->addRow(QStringLiteral("X2"), x2);
            formLayout_->addRow(QStringLiteral("Y2"), y2);
            num(QStringLiteral("Çizgi kalınlığı"), QStringLiteral("spn_Kalinlik"), o.lineWidth, 0, 10);
            color(QStringLiteral("Renk"), QStringLiteral("edt_Renk"), o.color);
        } else {
            // Display names for the kinds that share the box form; lines are handled in the branch
            // above.
            static const QHash<ObjectKind, QString> kinds{{ObjectKind::Text, QStringLiteral("Metin")},
                                                          {ObjectKind::Rect, QStringLiteral("Dikdörtgen")},
                                                          {ObjectKind::Picture, QStringLiteral("Resim")}};
            formTitle_->setText(QStringLiteral("%1 — %2").arg(kinds.value(o.kind), where));
            num(QStringLiteral("X"), QStringLiteral("spn_X"), o.x, -500, 2000);
            num(QStringLiteral("Y"), QStringLiteral("spn_Y"), o.y, -500, 2000);
            // Size has a minimum of 0.1 mm, so a box can never be made zero-sized from the form.
            num(QStringLiteral("Genişlik"), QStringLiteral("spn_Genislik"), o.width, 0.1, 2000);
            num(QStringLiteral("Yükseklik"), QStringLiteral("spn_Yukseklik"), o.height, 0.1, 2000);
        }
        if (o.kind == ObjectKind::Text) {
            auto* text = new QPlainTextEdit(o.text);
            text->setObjectName(QStringLiteral("edt_Metin"));
            text->setMaximumHeight(70);
            text->setPlaceholderText(QStringLiteral("Metin ve [ALAN] ifadeleri"));
            // textChanged also fires for changes that leave the text equal; the comparison keeps
            // those from making undo steps.
            connect(text, &QPlainTextEdit::textChanged, this, [this, text, &o] {
                if (o.text == text->toPlainText())
                    return;
                o.text = text->toPlainText();
                changed(&o.text);
            });
            formLayout_->addRow(QStringLiteral("Metin"), text);
            combo(QStringLiteral("Yazı tipi"), editableCombo(QStringLiteral("cmb_YaziTipi"), fonts, o.font, QStringLiteral("sayfanın")), o.font);
            // At 0, the box shows the special text instead of the number; 0 means the page's font
            // size.
            auto* size = num(QStringLiteral("Yazı boyu"), QStringLiteral("spn_Boyut"), o.size, 0, 96, 1);
            size->setSpecialValueText(QStringLiteral("sayfanın"));
            check(QStringLiteral("Kalın"), QStringLiteral("chk_Kalin"), o.bold);
            check(QStringLiteral("Eğik"), QStringLiteral("chk_Egik"), o.italic);
            choice(QStringLiteral("Yatay hizalama"), QStringLiteral("cmb_Hizalama"),
                   {QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")}, int(o.align), [this, &o](int i) {
                       o.align = HAlign(i);
                       changed(&o.align);
                   });
            choice(QStringLiteral("Dikey hizalama"), QStringLiteral("cmb_DikeyHizalama"),
                   {QStringLiteral("Üst"), QStringLiteral("Orta"), QStringLiteral("Alt")}, int(o.valign), [this, &o](int i) {
                       o.valign = VAlign(i);
                       changed(&o.valign);
                   });
            auto* wrap = check(QStringLiteral("Satır kaydır"), QStringLiteral("chk_Kaydir"), o.wrap);
            // A stretching text always wraps (the file says so by "stretch" alone): one edit
            // sets both.
            auto* stretch = new QCheckBox(QStringLiteral("Sığdır (bant uzar)"));
            stretch->setObjectName(QStringLiteral("chk_Sigdir"));
            stretch->setChecked(o.stretch);
            // Wrap is locked while stretch is on. When stretch is turned off, wrap stays checked
            // but becomes editable again.
            wrap->setEnabled(!o.stretch);
            connect(stretch, &QCheckBox::toggled, this, [this, wrap, &o](bool on) {
                o.stretch = on;
                if (on) {
                    o.wrap = true;
                    // The blocker stops wrap's own handler from recording a second change; o.wrap
                    // has already been set directly.
                    const QSignalBlocker block(wrap);
                    wrap->setChecked(true);
                }
                wrap->setEnabled(!on);
                changed(&o.stretch);
            });
            formLayout_->addRow(QString(), stretch);
            check(QStringLiteral("Çerçeve"), QStringLiteral("chk_Cerceve"), o.frame);
            // The empty first entry means no mask; any other mask can be typed, because the combo
            // is editable.
            combo(QStringLiteral("Sayı maskesi"),
                  editableCombo(QStringLiteral("cmb_Maske"),
                                {QString(), sv::text::kMoneyMask, sv::text::kMoneyMaskTL,
                                 QStringLiteral("#,##0.##"), QStringLiteral("#,##0"), QStringLiteral("0")},
                                o.mask, QStringLiteral("yok")),
                  o.mask);
            combo(QStringLiteral("Tarih biçimi"),
                  editableCombo(QStringLiteral("cmb_TarihBicimi"),
                                {QString(), QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("HH:mm"),
                                 QStringLiteral("dd MMMM yyyy")},
                                o.dateFormat, QStringLiteral("yok")),
                  o.dateFormat);
            color(QStringLiteral("Yazı rengi"), QStringLiteral("edt_Renk"), o.color);
            color(QStringLiteral("Zemin"), QStringLiteral("edt_Zemin"), o.fill);
        } else if (o.kind == ObjectKind::Rect) {
            // A width of 0 draws no border, as the label states.
            num(QStringLiteral("Çizgi kalınlığı (0 = yok)"), QStringLiteral("spn_Kalinlik"), o.lineWidth, 0, 10);
            color(QStringLiteral("Çizgi rengi"), QStringLiteral("edt_Renk"), o.color);
            color(QStringLiteral("Zemin"), QStringLiteral("edt_Zemin"), o.fill);
        } else if (o.kind == ObjectKind::Picture) {
            auto* row = new QWidget;
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            auto* file = new QLineEdit(o.text);
            file->setObjectName(QStringLiteral("edt_Dosya"));
            // The field is read-only. The stored name changes only through the pick button, which
            // goes through setPictureFile and its folder checks.
            file->setReadOnly(true);
            file->setToolTip(QStringLiteral("Program klasörüne göre"));
            auto* pick = new QPushButton(QStringLiteral("Seç…"));
            pick->setObjectName(QStringLiteral("btn_ResimSec"));
            pick->setAutoDefault(false);
            h->addWidget(file, 1);
            h->addWidget(pick);
            connect(pick, &QPushButton::clicked, this, [this] { choosePicture(true); });
            formLayout_->addRow(QStringLiteral("Dosya"), row);
        }
        // Every object kind gets a condition; an empty condition shows the placeholder.
        line(QStringLiteral("Koşul"), QStringLiteral("edt_Kosul"), o.when, QStringLiteral("her zaman"));
    } else if (node.band) {
        Band& b = *node.band;
        formTitle_->setText(titleOf(node).section(QStringLiteral("  ("), 0, 0));
        // A group's field belongs to the group itself, so editing it from the header band also
        // changes what the footer band shows.
        if (node.group)
            line(QStringLiteral("Grup alanı"), QStringLiteral("edt_GrupAlani"), node.group->field);
        num(QStringLiteral("Yükseklik"), QStringLiteral("spn_BantYukseklik"), b.height, 0, 1000);
        line(QStringLiteral("Koşul"), QStringLiteral("edt_BantKosul"), b.when, QStringLiteral("her zaman"));
        // Only a data header can repeat on later pages.
        if (b.kind == BandKind::Header)
            check(QStringLiteral("Her sayfada yinele"), QStringLiteral("chk_Yinele"), b.repeat);
    } else if (node.section) {
        DataSection& s = *node.section;
        formTitle_->setText(QStringLiteral("Veri bölümü"));
        QStringList slotNames;
        for (int i = 0; i < ReportData::SlotCount; ++i)
            slotNames << ReportData::slotName(i);
        auto* source = new QComboBox;
        source->setObjectName(QStringLiteral("cmb_Kaynak"));
        source->addItems(slotNames);
        // A source that is not one of the slot names is added as an extra item, so the form shows
        // it unchanged instead of silently switching to the first slot.
        if (!slotNames.contains(s.source))
            source->addItem(s.source);
        source->setCurrentText(s.source);
        combo(QStringLiteral("Veri"), source, s.source);
        line(QStringLiteral("Süzgeç"), QStringLiteral("edt_Suzgec"), s.filter, QStringLiteral("tüm satırlar"));
        line(QStringLiteral("Sıralama"), QStringLiteral("edt_Siralama"), s.sort, QStringLiteral("ALAN [desc], ALAN …"));
    }
}

// ---- edits -----------------------------------------------------------------------------------

void DesignerWindow::changed(const void* field)
{
    // Does nothing to the stack when the template equals last_. Otherwise it pushes last_, except
    // when the edit is to the same field as the last one. Example: typing "abc" into the filter
    // pushes the state before "a" once; "b" and "c" only move last_, so one undo clears all three.
    // Structural edits pass null and always make their own step.
    if (tmpl_ != last_) {
        // Successive edits of one field (typing, spinning) undo as one step.
        if (!(field && field == lastField_ && !undo_.empty())) {
            undo_.push_back(last_);
            // Drops the oldest snapshot once the stack passes kUndoDepth.
            if (undo_.size() > kUndoDepth)
                undo_.erase(undo_.begin());
        }
        last_ = tmpl_;
    }
    // Recorded even when nothing changed, so the next change to the same field joins the current
    // step.
    lastField_ = field;
    retitle();
    updateActions();
    refreshPreview();
}

void DesignerWindow::undo()
{
    if (undo_.empty())
        return;
    // The position is saved as indices because replacing tmpl_ makes every node pointer and item
    // stale.
    const QList<int> path = pathOf(tree_->currentItem());
    // The whole template is replaced by the snapshot, so rebuildTree must run before anything
    // reads nodes_ again.
    tmpl_ = std::move(undo_.back());
    undo_.pop_back();
    last_ = tmpl_;
    // Clearing lastField_ keeps the next edit from merging into a step that has already been
    // undone.
    lastField_ = nullptr;
    rebuildTree();
    selectPath(path);
    updateActions();
    refreshPreview();
}

// Adds an object with default size to the selected band, or to the band of the selected object;
// without one it does nothing.
void DesignerWindow::addObject(ObjectKind kind)
{
    if (kind == ObjectKind::Picture) {
        choosePicture(false);
        return;
    }
    Band* band = selected().band;
    if (!band)
        return;
    ReportObject o;
    o.kind = kind;
    switch (kind) {
    case ObjectKind::Text:
        o.width = 30;
        o.height = 5;
        o.text = QStringLiteral("Yeni metin");
        break;
    case ObjectKind::Line:
        // A horizontal line of height 0, as wide as the page's content but at most 190 mm.
        // Example: 80 mm roll paper with 10 mm margins gives 60; a content width of 277 gives 190.
        o.width = std::min(tmpl_.page.contentWidth(), 190.0);  // across the band
        break;
    case ObjectKind::Rect:
        o.width = 30;
        o.height = 10;
        break;
    case ObjectKind::Picture:
        break;
    }
    band->objects.push_back(o);
    // The address is taken after push_back, which may move the vector, and is used only to find
    // the new object's item after the rebuild.
    const ReportObject* added = &band->objects.back();
    rebuildTree();
    if (auto* item = findItem([added](const Node& n) { return n.object == added; }))
        tree_->setCurrentItem(item);
    // Called with no field, so each added object is its own undo step.
    changed();
}

QString DesignerWindow::pictureDir() const
{
    // Without a program folder, pictures are chosen from and made relative to the executable's
    // folder.
    return programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
}

// Returns the picture path relative to the program folder, or an empty string with the reason in
// *error when error is given. The file must be a regular file, the folder must exist, the file
// must resolve to a path inside the folder, and Qt must be able to read it as an image.
QString DesignerWindow::relativePicturePath(const QString& programDir, const QString& file, QString* error)
{
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    const QFileInfo info(file);
    if (!info.isFile())
        return refuse(QStringLiteral("Resim dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(file)));
    // canonicalFilePath is empty when the folder does not exist, which is how a missing program
    // folder is detected.
    const QString dir = QFileInfo(programDir).canonicalFilePath();
    if (dir.isEmpty())
        return refuse(QStringLiteral("Program klasörü bulunamadı: %1").arg(QDir::toNativeSeparators(programDir)));
    // Resolved paths on both sides: a link out of the program folder is outside it too.
    const QString relative = QDir(dir).relativeFilePath(info.canonicalFilePath());
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || QDir::cleanPath(relative).startsWith(QLatin1String("..")))
        return refuse(QStringLiteral("Resim program klasöründe olmalı (%1): %2")
                          .arg(QDir::toNativeSeparators(dir), QDir::toNativeSeparators(file)));
    if (!QImageReader(info.filePath()).canRead())
        return refuse(QStringLiteral("Bu dosya okunabilen bir resim değil: %1").arg(QDir::toNativeSeparators(file)));
    if (error)
        error->clear();
    return relative;
}

// Returns an error message for the user, or an empty string once the picture is added to the
// selected band at 20 by 20 mm.
QString DesignerWindow::addPicture(const QString& file)
{
    Band* band = selected().band;
    if (!band)
        return QStringLiteral("Önce resmin konacağı bandı seçin.");
    QString error;
    const QString relative = relativePicturePath(pictureDir(), file, &error);
    if (relative.isEmpty())
        return error;
    ReportObject o;
    o.kind = ObjectKind::Picture;
    o.width = 20;
    o.height = 20;
    o.text = relative;
    band->objects.push_back(o);
    const ReportObject* added = &band->objects.back();
    rebuildTree();
    if (auto* item = findItem([added](const Node& n) { return n.object == added; }))
        tree_->setCurrentItem(item);
    changed();
    return {};
}

// Replaces the file of the selected picture; it returns an error message when no picture is
// selected or the file is refused, and an empty string on success.
QString DesignerWindow::setPictureFile(const QString& file)
{
    ReportObject* o = selected().object;
    if (!o || o->kind != ObjectKind::Picture)
        return QStringLiteral("Seçili nesne resim değil.");
    QString error;
    const QString relative = relativePicturePath(pictureDir(), file, &error);
    if (relative.isEmpty())
        return error;
    o->text = relative;
    // The read-only field is updated by hand because the form is not rebuilt for this edit.
    if (auto* edit = form_->findChild<QLineEdit*>(QStringLiteral("edt_Dosya"))) {
        const QSignalBlocker block(edit);
        edit->setText(relative);
    }
    // Keyed on o->text, so several picks in a row on the same picture undo as one step.
    changed(&o->text);
    return {};
}

void DesignerWindow::choosePicture(bool replace)
{
    // Any node with a band, including an object inside one, is enough; a new picture goes into
    // that band.
    if (!selected().band)
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Resim Seç"), pictureDir(),
                                                      QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    const QString error = replace ? setPictureFile(file) : addPicture(file);
    if (!error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Resim"), error);
}

// Each page-level band can exist only once. Section bands need a section context and a free slot.
// Group bands need a selected group band or one of its objects. A row band can never be added.
bool DesignerWindow::canAddBand(BandKind kind) const
{
    const Node n = selected();
    switch (kind) {
    case BandKind::Title: return !tmpl_.title;
    case BandKind::PageHeader: return !tmpl_.pageHeader;
    case BandKind::Summary: return !tmpl_.summary;
    case BandKind::PageFooter: return !tmpl_.pageFooter;
    case BandKind::Header: return n.section && !n.section->header;
    case BandKind::Footer: return n.section && !n.section->footer;
    case BandKind::NoData: return n.section && !n.section->noData;
    case BandKind::GroupHeader: return n.group && !n.group->header;
    case BandKind::GroupFooter: return n.group && !n.group->footer;
    case BandKind::Row: return false;  // every data section has exactly one
    }
    return false;
}

// Fills an empty band slot for the kind and selects the new band; it returns false and changes
// nothing when the slot is taken or there is no context for it.
bool DesignerWindow::addBand(BandKind kind, const QString& groupField)
{
    const Node n = selected();
    DataSection* section = n.section;
    std::optional<Band>* slot = nullptr;
    switch (kind) {
    case BandKind::Title: slot = &tmpl_.title; break;
    case BandKind::PageHeader: slot = &tmpl_.pageHeader; break;
    case BandKind::Summary: slot = &tmpl_.summary; break;
    case BandKind::PageFooter: slot = &tmpl_.pageFooter; break;
    case BandKind::Header: slot = section ? &section->header : nullptr; break;
    case BandKind::Footer: slot = section ? &section->footer : nullptr; break;
    case BandKind::NoData: slot = section ? &section->noData : nullptr; break;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: {
        Group* group = n.group;
        const QString field = groupField.trimmed();
        // A given field picks the group by name, ignoring case, instead of using the selection's
        // group. An unknown field adds a group after all existing ones.
        if (!field.isEmpty()) {
            if (!section)
                return false;
            auto it = std::find_if(section->groups.begin(), section->groups.end(),
                                   [&](const Group& g) { return g.field.compare(field, Qt::CaseInsensitive) == 0; });
            if (it == section->groups.end()) {
                // A new group nests inside the existing ones.
                section->groups.push_back(Group{field, std::nullopt, std::nullopt});
                // push_back may have moved the groups vector, so the iterator is taken again from
                // the new end, not kept from before.
                it = section->groups.end() - 1;
            }
            group = &*it;
        }
        if (group)
            slot = kind == BandKind::GroupHeader ? &group->header : &group->footer;
        break;
    }
    case BandKind::Row: break;
    }
    if (!slot || *slot)
        return false;
    Band b;
    b.kind = kind;
    b.height = 6;
    // A new data header repeats on every page by default.
    b.repeat = kind == BandKind::Header;
    *slot = b;
    // Taken after assigning into the slot; it is used only to find the new band's item after the
    // rebuild.
    const Band* added = &**slot;
    rebuildTree();
    if (auto* item = findItem([added](const Node& m) { return m.band == added && !m.object; }))
        tree_->setCurrentItem(item);
    changed();
    return true;
}

void DesignerWindow::addGroupInteractively()
{
    const DataSection* section = selected().section;
    if (!section)
        return;
    QStringList fields;
    // Field names are offered only when the source names a known slot with data bound; the list is
    // otherwise empty, but any name can be typed.
    const int slot = ReportData::slotIndex(section->source);
    if (const ReportDataSource* source = slot >= 0 ? data_.slot(slot) : nullptr)
        fields = source->columns();
    bool ok = false;
    const QString field = QInputDialog::getItem(this, QStringLiteral("Grup"),
                                                QStringLiteral("Satırlar bu alanın değeri değişince gruplanır:"), fields, 0, true, &ok);
    if (!ok || field.trimmed().isEmpty())
        return;
    // After the first call the new group header is selected. It belongs to the same section, so
    // the second call finds the same group by name. The two bands are separate undo steps.
    addBand(BandKind::GroupHeader, field);
    addBand(BandKind::GroupFooter, field);
}

void DesignerWindow::addSection(const QString& source)
{
    const Node n = selected();
    DataSection s;
    s.source = source;
    // Chooses the first slot that has data bound and is used by no section, ignoring case. If
    // there is none, the section keeps slot 0's name.
    if (s.source.isEmpty()) {
        // The first bound slot no section prints yet.
        s.source = ReportData::slotName(0);
        for (int i = 0; i < ReportData::SlotCount; ++i) {
            const QString name = ReportData::slotName(i);
            const bool used = std::any_of(tmpl_.sections.begin(), tmpl_.sections.end(),
                                          [&](const DataSection& d) { return d.source.compare(name, Qt::CaseInsensitive) == 0; });
            if (data_.slot(i) && !used) {
                s.source = name;
                break;
            }
        }
    }
    s.row.kind = BandKind::Row;
    s.row.height = 5;
    // The new section goes after the selected one (or after the section of a selected band or
    // object), otherwise at the end. Example: with sections 0 and 1 and a band of section 0
    // selected, at is 1.
    const size_t at = n.section ? size_t(n.section - tmpl_.sections.data()) + 1 : tmpl_.sections.size();
    tmpl_.sections.insert(tmpl_.sections.begin() + long(at), s);
    rebuildTree();
    selectSection(int(at));
    changed();
}

void DesignerWindow::removeSelected()
{
    const Node n = selected();
    // The position is saved before the edit so that the nearest remaining item can be selected
    // afterwards.
    const QList<int> path = pathOf(tree_->currentItem());
    if (n.object) {
        auto& objects = n.band->objects;
        // The object's index is its offset from the start of its band's vector.
        objects.erase(objects.begin() + (n.object - objects.data()));
    } else if (n.band) {
        if (n.band->kind == BandKind::Row)
            return;  // remove the data section instead
        // Removing a group's last remaining band removes the group, so no group is left with
        // neither header nor footer.
        if (n.group) {
            (n.band->kind == BandKind::GroupHeader ? n.group->header : n.group->footer).reset();
            if (!n.group->header && !n.group->footer) {
                auto& groups = n.section->groups;
                groups.erase(groups.begin() + (n.group - groups.data()));
            }
        } else {
            std::optional<Band>* slot = nullptr;
            // Each candidate is tested until one holds this band; page-level slots come first,
            // then the section's own slots.
            for (auto* candidate : {&tmpl_.title, &tmpl_.pageHeader, &tmpl_.summary, &tmpl_.pageFooter})
                if (!slot)
                    slot = optionalHolding(*candidate, n.band);
            if (n.section)
                for (auto* candidate : {&n.section->header, &n.section->footer, &n.section->noData})
                    if (!slot)
                        slot = optionalHolding(*candidate, n.band);
            if (!slot)
                return;
            slot->reset();
        }
    } else if (n.section) {
        tmpl_.sections.erase(tmpl_.sections.begin() + (n.section - tmpl_.sections.data()));
    } else {
        return;
    }
    rebuildTree();
    selectPath(path);
    changed();
}

void DesignerWindow::moveSelectedObject(int delta)
{
    const Node n = selected();
    if (!n.object || delta == 0)
        return;
    auto& objects = n.band->objects;
    const long from = long(n.object - objects.data());
    const long to = from + delta;
    if (to < 0 || to >= long(objects.size()))
        return;
    // Example: with objects [A, B, C] and B selected, -1 gives [B, A, C], and B is selected again
    // at index 0.
    std::swap(objects[size_t(from)], objects[size_t(to)]);
    const ReportObject* moved = &objects[size_t(to)];
    rebuildTree();
    if (auto* item = findItem([moved](const Node& m) { return m.object == moved; }))
        tree_->setCurrentItem(item);
    changed();
}

// ---- result and file -------------------------------------------------------------------------

QString DesignerWindow::previewError() const
{
    // Empty after a successful preview, which clears the label; otherwise the message of the last
    // failure.
    return error_->text();
}

void DesignerWindow::refreshPreview()
{
    try {
        // Check what the designer built the same way loading the saved file will check it.
        const ReportTemplate checked = ReportTemplate::parse(tmpl_.toXml(), QFileInfo(path_).fileName());
        PrepareOptions o;
        o.programDir = programDir_;
        // The preparation gets the program folder, to which the picture paths stored by this
        // dialog are relative.
        const PreparedReport r = prepareReport(checked, data_, o);
        error_->clear();
        error_->hide();
        // Only a successful preparation replaces result_. After a failed edit the last good pages
        // stay visible below the error.
        result_ = r;
        {
            const QSignalBlocker block(page_);
            // The range never goes below 1, even for zero pages. Signals are blocked here because
            // showPage is called explicitly right after, whether or not the value was clamped.
            page_->setRange(1, std::max(1, r.pageCount()));
        }
        pageCount_->setText(QStringLiteral("/ %1").arg(r.pageCount()));
        showPage();
    } catch (const ReportError& e) {
        error_->setText(e.message());
        error_->show();
    }
}

void DesignerWindow::showPage()
{
    // A page number outside the result, as with a report of zero pages, shows an empty preview.
    const int page = page_->value() - 1;
    if (page < 0 || page >= result_.pageCount()) {
        preview_->setPixmap(QPixmap());
        preview_->adjustSize();
        return;
    }
    // As wide as the pane allows, within readable limits.
    const double widthMm = std::max(10.0, result_.pages[size_t(page)].size.width());
    const int room = previewScroll_->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 24;
    const double dpi = std::clamp(room / (widthMm / 25.4), 50.0, 150.0);
    preview_->setPixmap(QPixmap::fromImage(pageImage(result_, page, dpi)));
    preview_->adjustSize();
}

void DesignerWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The preview scale depends on the pane's width, so each resize renders the page again.
    showPage();
}

void DesignerWindow::setPrinter(const QString& printer)
{
    // An empty printer name clears the label.
    printerLabel_->setText(printer.isEmpty() ? QString() : QStringLiteral("Yazıcı: %1 ").arg(printer));
}

void DesignerWindow::save()
{
    // The template is checked the same way the preview and the next load check it, so a faulty
    // template throws ReportError before anything is written.
    const ReportTemplate checked = ReportTemplate::parse(tmpl_.toXml(), QFileInfo(path_).fileName());
    (void)checked;
    tmpl_.save(path_);
    // saved_ moves only after the write has succeeded, so a failed save still counts as modified.
    saved_ = tmpl_;
}

void DesignerWindow::reject()
{
    // Closing and Escape both end up here; the question defaults to No, so an accidental
    // confirmation keeps the dialog open.
    if (isModified() &&
        QMessageBox::question(this, QStringLiteral("Soru"), QStringLiteral("Değişiklikler kaydedilmedi. Çıkılsın mı?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QDialog::reject();
}

}  // namespace sv::report
