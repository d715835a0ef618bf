/*
 * Shows a prepared report as a zoomable page image in a dialog, with toolbar navigation, find,
 * printing, page setup, export, save and load, and an outline list. The constructor builds the
 * widgets, connects the controls, then hands the report to setReport, which resets the search
 * state, refills the outline and calls render. render rasterizes the current page through
 * pageImage, tints the last find hit and calls updateControls, which writes page_ and zoom_ back
 * into the spin box and combo box. Printing sends a raw ESC/POS job when a thermal setup is set
 * and the dialog keeps the configured printer; otherwise it paints pages through printOn.
 */
#include "platform/report/widgets/previewwindow.h"

#include "platform/report/printing.h"

#include "platform/report/render.h"
#include "platform/report/reporterror.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QSplitter>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace sv::report {

namespace {

// Adds an auto-raised button with a standard style icon and its text under the icon; it is
// parented to `bar`, so the bar owns it and callers keep the pointer only for connecting signals.
QToolButton* button(QToolBar* bar, const QString& name, const QString& text, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(bar->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

// Resolution assumed for the preview, also used to turn millimetre page coordinates into pixels:
// at zoom 1.0 a 210 mm wide page is 210 / 25.4 * 96 ≈ 794 pixels.
constexpr double kScreenDpi = 96.0;

}  // namespace

PreviewWindow::PreviewWindow(PreparedReport report, QString templatePath, QWidget* parent)
    : QDialog(parent), templatePath_(std::move(templatePath))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 760);

    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(22, 22));
    auto* print = button(bar, QStringLiteral("btn_Yazdir"), QStringLiteral("Yazdır"), QStyle::SP_DialogSaveButton);
    auto* exportButton = button(bar, QStringLiteral("btn_DisaAktar"), QStringLiteral("Dışa Aktar"), QStyle::SP_DriveFDIcon);
    auto* quickExportButton = button(bar, QStringLiteral("btn_HizliDisaAktar"), QStringLiteral("Hızlı Dışa Aktar"),
                                     QStyle::SP_DialogApplyButton);
    auto* saveButton = button(bar, QStringLiteral("btn_Kaydet"), QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    auto* loadButton = button(bar, QStringLiteral("btn_Ac"), QStringLiteral("Aç"), QStyle::SP_DialogOpenButton);
    auto* setupButton = button(bar, QStringLiteral("btn_SayfaAyar"), QStringLiteral("Sayfa Ayarları"),
                               QStyle::SP_FileDialogInfoView);
    auto* outlineButton = button(bar, QStringLiteral("btn_AnaHat"), QStringLiteral("Ana Hat"), QStyle::SP_FileDialogListView);
    outlineButton->setCheckable(true);
    auto* toolsButton = button(bar, QStringLiteral("btn_Araclar"), QStringLiteral("Araçlar"), QStyle::SP_TitleBarMenuButton);
    auto* tools = new QMenu(toolsButton);
    tools->setObjectName(QStringLiteral("mnu_Araclar"));
    toolsButton->setMenu(tools);
    toolsButton->setPopupMode(QToolButton::InstantPopup);
    designButton_ = button(bar, QStringLiteral("btn_Dizayn"), QStringLiteral("Dizayn"), QStyle::SP_FileDialogDetailedView);
    printerLabel_ = new QLabel(bar);
    printerLabel_->setObjectName(QStringLiteral("lbl_Yazici"));
    bar->addWidget(printerLabel_);
    bar->addSeparator();
    auto* first = button(bar, QStringLiteral("btn_IlkSayfa"), QStringLiteral("İlk"), QStyle::SP_MediaSkipBackward);
    auto* prev = button(bar, QStringLiteral("btn_OncekiSayfa"), QStringLiteral("Önceki"), QStyle::SP_MediaSeekBackward);
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("spn_Sayfa"));
    pageBox_->setMinimum(1);
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel(bar);
    pageCount_->setObjectName(QStringLiteral("lbl_SayfaSayisi"));
    bar->addWidget(pageCount_);
    auto* next = button(bar, QStringLiteral("btn_SonrakiSayfa"), QStringLiteral("Sonraki"), QStyle::SP_MediaSeekForward);
    auto* last = button(bar, QStringLiteral("btn_SonSayfa"), QStringLiteral("Son"), QStyle::SP_MediaSkipForward);
    bar->addSeparator();
    auto* zoomOut = button(bar, QStringLiteral("btn_Uzaklastir"), QStringLiteral("Uzaklaştır"), QStyle::SP_ArrowDown);
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("cmb_Yakinlastirma"));
    // Each entry stores its factor as item data (125 becomes 1.25), so the activated handler and
    // findData in updateControls work with factors, not with the shown text.
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    bar->addWidget(zoomBox_);
    auto* zoomIn = button(bar, QStringLiteral("btn_Yakinlastir"), QStringLiteral("Yakınlaştır"), QStyle::SP_ArrowUp);
    bar->addSeparator();
    findEdit_ = new QLineEdit(bar);
    findEdit_->setObjectName(QStringLiteral("edt_Bul"));
    findEdit_->setPlaceholderText(QStringLiteral("Bul"));
    findEdit_->setClearButtonEnabled(true);
    findEdit_->setMaximumWidth(160);
    bar->addWidget(findEdit_);
    auto* find = button(bar, QStringLiteral("btn_Bul"), QStringLiteral("Bul"), QStyle::SP_FileDialogContentsView);
    auto* close = button(bar, QStringLiteral("btn_Kapat"), QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scr_Sayfa"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The page is shown as a pixmap on this label; render calls adjustSize after each change so
    // the scroll area can scroll over the whole page.
    canvas_ = new QLabel;
    canvas_->setObjectName(QStringLiteral("lbl_Sayfa"));
    scroll_->setWidget(canvas_);

    // the outline: the report's groups, each leading to its page
    outline_ = new QListWidget;
    outline_->setObjectName(QStringLiteral("lst_AnaHat"));
    outline_->hide();
    // The outline starts hidden and is toggled by the checkable outline button; stretch factor 1
    // gives extra width to the page area rather than to the list.
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(outline_);
    split->addWidget(scroll_);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    connect(saveButton, &QToolButton::clicked, this, &PreviewWindow::saveWithDialog);
    connect(loadButton, &QToolButton::clicked, this, &PreviewWindow::loadWithDialog);
    connect(setupButton, &QToolButton::clicked, this, &PreviewWindow::pageSetupWithDialog);
    connect(outlineButton, &QToolButton::toggled, outline_, &QWidget::setVisible);
    // Each outline item carries its page index in Qt::UserRole, set by fillOutline; a row of -1
    // (no current item, as after clear) is ignored.
    connect(outline_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showPage(outline_->item(row)->data(Qt::UserRole).toInt());
    });

    connect(print, &QToolButton::clicked, this, &PreviewWindow::printWithDialog);
    connect(exportButton, &QToolButton::clicked, this, &PreviewWindow::exportWithDialog);
    connect(quickExportButton, &QToolButton::clicked, this, &PreviewWindow::quickExportToDocuments);
    QAction* width = tools->addAction(QStringLiteral("Sayfa Genişliği"));
    width->setObjectName(QStringLiteral("act_SayfaGenisligi"));
    connect(width, &QAction::triggered, this, &PreviewWindow::fitPageWidth);
    QAction* whole = tools->addAction(QStringLiteral("Tüm Sayfa"));
    whole->setObjectName(QStringLiteral("act_TumSayfa"));
    connect(whole, &QAction::triggered, this, &PreviewWindow::fitWholePage);
    QAction* full = tools->addAction(QStringLiteral("Tam Ekran"));
    full->setObjectName(QStringLiteral("act_TamEkran"));
    full->setCheckable(true);
    connect(full, &QAction::toggled, this, [this](bool on) {
        // Flips only the full-screen bit, so other window state bits such as maximized survive the
        // toggle.
        setWindowState(on ? (windowState() | Qt::WindowFullScreen) : (windowState() & ~Qt::WindowFullScreen));
    });
    // design_ may be unset; updateControls also disables this button then, or when there is no
    // template path.
    connect(designButton_, &QToolButton::clicked, this, [this] {
        if (design_)
            design_(templatePath_);
    });
    connect(first, &QToolButton::clicked, this, [this] { showPage(0); });
    // showPage clamps, so Previous on the first page and Next on the last page leave the page
    // unchanged.
    connect(prev, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    // With no pages this asks for -1, but showPage returns early when the report is empty.
    connect(last, &QToolButton::clicked, this, [this] { showPage(report_.pageCount() - 1); });
    // The spin box counts from 1 while page_ counts from 0.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    // Steps multiply by 1.25 and setZoom clamps them; from 100% two steps give 1.5625, which
    // matches no combo entry, so updateControls shows it as placeholder text.
    connect(zoomIn, &QToolButton::clicked, this, [this] { setZoom(zoom_ * 1.25); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { setZoom(zoom_ / 1.25); });
    connect(find, &QToolButton::clicked, this, [this] { findNext(findEdit_->text()); });
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { findNext(findEdit_->text()); });
    // Editing the search text drops the previous hit, so the next search starts from the current
    // page and the highlight disappears.
    connect(findEdit_, &QLineEdit::textChanged, this, [this] {
        foundPage_ = foundItem_ = -1;
        render();
    });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    setReport(std::move(report));
}

void PreviewWindow::setReport(PreparedReport report)
{
    report_ = std::move(report);
    setWindowTitle(report_.caption.isEmpty() ? report_.name : report_.caption);
    // The current page is kept when a new report is set, clamped into its range; with no pages it
    // becomes 0.
    page_ = std::clamp(page_, 0, std::max(0, report_.pageCount() - 1));
    foundPage_ = foundItem_ = -1;
    fillOutline();
    render();
}

void PreviewWindow::showPage(int page)
{
    if (report_.pageCount() == 0)
        return;
    page = std::clamp(page, 0, report_.pageCount() - 1);
    // When the page is unchanged and the canvas already holds a pixmap, only the controls are
    // refreshed instead of rendering the page again.
    if (page == page_ && canvas_->pixmap().cacheKey() != 0)
        return updateControls();
    page_ = page;
    render();
}

void PreviewWindow::setZoom(double factor)
{
    // Zoom stays between 25% and 400% whatever the caller passes.
    zoom_ = std::clamp(factor, 0.25, 4.0);
    render();
}

bool PreviewWindow::findNext(const QString& text)
{
    if (text.trimmed().isEmpty() || report_.pageCount() == 0)
        return false;
    // Search from just after the last hit, wrapping around once.
    const int pages = report_.pageCount();
    // With a previous hit the search resumes at the item after it on that page; otherwise it
    // starts at the top of the current page.
    int startPage = foundPage_ >= 0 ? foundPage_ : page_;
    int startItem = foundPage_ >= 0 ? foundItem_ + 1 : 0;
    // n runs up to pages inclusive, so the start page is visited twice: first from startItem, then
    // again from item 0, catching hits above the start. With 3 pages starting on page 1 the order
    // is 1, 2, 0, 1.
    for (int n = 0; n <= pages; ++n) {
        const int p = (startPage + n) % pages;
        const auto& items = report_.pages[size_t(p)].items;
        for (int i = n == 0 ? startItem : 0; i < int(items.size()); ++i) {
            if (items[size_t(i)].kind == ObjectKind::Text && items[size_t(i)].text.contains(text, Qt::CaseInsensitive)) {
                foundPage_ = p;
                foundItem_ = i;
                page_ = p;
                render();
                const QRectF r = items[size_t(i)].rect;
                // Item rects are in millimetres; dpm gives logical canvas pixels per mm at this
                // zoom (about 3.78 at 100%). No device pixel ratio is applied here, since the
                // pixmap is displayed at logical size.
                const double dpm = kScreenDpi / 25.4 * zoom_;
                scroll_->ensureVisible(int(r.center().x() * dpm), int(r.center().y() * dpm), 50, 80);
                return true;
            }
        }
    }
    // No match anywhere: the hit is forgotten and render removes the highlight.
    foundPage_ = foundItem_ = -1;
    render();
    return false;
}

QStringList PreviewWindow::exportTo(const QString& path) const
{
    return exportReport(report_, path);
}

void PreviewWindow::render()
{
    if (report_.pageCount() == 0) {
        canvas_->setPixmap(QPixmap());
        canvas_->setText(QStringLiteral("Raporda sayfa yok"));
        canvas_->adjustSize();
        return updateControls();
    }
    // The image is rendered at screen DPI × zoom × device pixel ratio so it stays sharp on
    // high-DPI screens; setDevicePixelRatio below makes the label show it at logical size.
    const qreal ratio = devicePixelRatioF();
    QImage img = pageImage(report_, page_, kScreenDpi * zoom_ * ratio);
    if (foundPage_ == page_ && foundItem_ >= 0) {
        QPainter p(&img);
        const double dpm = kScreenDpi * zoom_ * ratio / 25.4;
        const QRectF r = report_.pages[size_t(page_)].items[size_t(foundItem_)].rect;
        // Translucent yellow over the found item, its rect converted from mm with the same
        // device-pixel scale as the image.
        p.fillRect(QRectF(r.x() * dpm, r.y() * dpm, r.width() * dpm, r.height() * dpm), QColor(255, 210, 0, 90));
    }
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(ratio);
    canvas_->setPixmap(pm);
    canvas_->adjustSize();
    updateControls();
}

void PreviewWindow::updateControls()
{
    // Signals are blocked so these writes do not fire valueChanged back into showPage. The maximum
    // is set before the value so page_ + 1 is not clipped by an older, smaller maximum.
    const QSignalBlocker b1(pageBox_), b2(zoomBox_);
    pageBox_->setMaximum(std::max(1, report_.pageCount()));
    pageBox_->setValue(page_ + 1);
    pageCount_->setText(QStringLiteral(" / %1 ").arg(report_.pageCount()));
    const int z = int(std::lround(zoom_ * 100));
    // findData gives -1 for a zoom not in the list; with index -1 the combo shows the placeholder
    // text, so any zoom appears as a percentage.
    const int index = zoomBox_->findData(zoom_);
    zoomBox_->setPlaceholderText(QStringLiteral("%%1").arg(z));
    zoomBox_->setCurrentIndex(index);
    designButton_->setEnabled(!templatePath_.isEmpty() && bool(design_));
}

void PreviewWindow::setPrinter(const QString& printer)
{
    printer_ = printer;
    printerLabel_->setText(printer.isEmpty() ? QString() : QStringLiteral("  Yazıcı: %1  ").arg(printer));
}

void PreviewWindow::printThermal(int copies) const
{
    if (!thermal_)
        throw ReportError(QStringLiteral("Termal yazıcı ayarı yok: %1").arg(printer_));
    // The ESC/POS ticket is repeated once per copy and the result is passed to a single printRaw
    // call.
    printRaw(escPosTicket(report_, *thermal_).repeated(copies), printer_,
             report_.caption.isEmpty() ? report_.name : report_.caption);
}

void PreviewWindow::printWithDialog()
{
    if (report_.pageCount() == 0)
        return;
    // Full-page mode and an ExactMatch page size built from the first page keep the report's
    // millimetre size instead of snapping it to a standard paper size.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report_.caption.isEmpty() ? report_.name : report_.caption);
    printer.setPageSize(QPageSize(report_.pages.front().size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    if (!printer_.isEmpty())
        printer.setPrinterName(printer_);  // the configured printer comes first
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlg_Yazdir"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The thermal path is taken only when the configured printer is still chosen after the dialog;
    // choosing another printer prints pages normally, and the copy count is at least 1.
    if (thermal_ && printer.printerName() == printer_) {
        try {
            printThermal(std::max(1, printer.copyCount()));
        } catch (const ReportError& e) {
            QMessageBox::warning(this, QString(), e.message());
        }
        return;
    }
    // QPrinter's range is 1-based, with 0 meaning no range was chosen; it becomes a 0-based
    // inclusive range with `to` capped at the last page. A range of 2–99 on a 5-page report prints
    // pages 1 to 4.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), report_.pageCount()) - 1 : report_.pageCount() - 1;
    printOn(printer, from, to);
}

void PreviewWindow::printOn(QPrinter& printer, int from, int to) const
{
    // A layout chosen in page setup replaces full-page mode, so its margins apply and each page is
    // fitted into the printable area.
    if (pageLayout_.isValid()) {
        printer.setFullPage(false);
        printer.setPageLayout(pageLayout_);
    }
    QPainter painter;
    // If begin fails, nothing is printed and ReportError is thrown.
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Yazıcı açılamadı"));
    for (int p = from; p <= to; ++p) {
        // newPage is called only between pages, so no blank page appears before the first one.
        if (p > from)
            printer.newPage();
        // Without a page layout the page prints at its natural size; at 600 dpi one mm is about
        // 23.6 device pixels.
        double scale = printer.resolution() / 25.4;  // device pixels per mm
        // Each page's painting is wrapped in save/restore so state left by paintPage does not
        // carry into the next page.
        painter.save();
        if (pageLayout_.isValid()) {
            // the chosen page: the report's page fitted into its printable area
            const QSizeF size = report_.pages[size_t(p)].size;
            const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
            // A single scale that fits both dimensions: a 210×297 mm page in a 4800×6800 px area
            // gives min(22.86, 22.90) = 22.86.
            scale = std::min(area.width() / size.width(), area.height() / size.height());
        }
        paintPage(painter, report_, p, scale);
        painter.restore();
    }
    painter.end();
}

void PreviewWindow::setPageLayout(const QPageLayout& layout)
{
    pageLayout_ = layout;
}

void PreviewWindow::pageSetupWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printer_.isEmpty())
        printer.setPrinterName(printer_);
    // The dialog starts from the saved layout, otherwise from the first page's size; its result is
    // kept only when the dialog is accepted.
    if (pageLayout_.isValid())
        printer.setPageLayout(pageLayout_);
    else if (report_.pageCount() > 0)
        printer.setPageSize(QPageSize(report_.pages.front().size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlg_SayfaAyar"));
    if (dialog.exec() == QDialog::Accepted)
        pageLayout_ = printer.pageLayout();
}

void PreviewWindow::savePrepared(const QString& path) const
{
    QFile file(path);
    // A failure to open, write or flush all raise the same error; the QFile closes when it goes
    // out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(report_.write()) < 0 || !file.flush())
        throw ReportError(QStringLiteral("Rapor kaydedilemedi: %1").arg(path));
}

void PreviewWindow::loadPrepared(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Kayıtlı rapor açılamadı: %1").arg(path));
    setReport(PreparedReport::read(file.readAll()));
    // Cleared after setReport has already rendered; the updateControls call below then disables
    // the design button.
    templatePath_.clear();  // a kept printout has no template to design
    updateControls();
}

void PreviewWindow::saveWithDialog()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Kaydet"), report_.name,
                                                QStringLiteral("Kayıtlı rapor (*.svr)"));
    if (path.isEmpty())
        return;
    // ".svr" is appended only when no suffix was typed; a name with another suffix is kept as it
    // is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".svr");
    try {
        savePrepared(path);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, QString(), e.message());
    }
}

void PreviewWindow::loadWithDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Aç"), QString(),
                                                      QStringLiteral("Kayıtlı rapor (*.svr)"));
    if (path.isEmpty())
        return;
    try {
        loadPrepared(path);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, QString(), e.message());
    }
}

void PreviewWindow::fillOutline()
{
    outline_->clear();
    for (const PreparedReport::OutlineEntry& e : report_.outline()) {
        auto* item = new QListWidgetItem(e.text, outline_);
        item->setData(Qt::UserRole, e.page);
    }
}

void PreviewWindow::exportWithDialog()
{
    const QString filters = QStringLiteral(
        "PDF (*.pdf);;PNG resim (*.png);;JPEG resim (*.jpg);;HTML (*.html);;Excel çalışma kitabı (*.xlsx)");
    QString selected;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Dışa Aktar"), report_.name, filters, &selected);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty()) {
        // The extension comes from the selected filter text: in "PDF (*.pdf)" the part after "(*."
        // is "pdf)", and chopping its last character leaves "pdf".
        const QString ext = selected.section(QLatin1String("(*."), 1).chopped(1);
        path += QLatin1Char('.') + ext;
    }
    try {
        exportTo(path);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, QString(), e.message());
    }
}

QSizeF PreviewWindow::pageSizeMm() const
{
    if (report_.pageCount() == 0)
        return {};
    // page_ is clamped again before indexing, so the returned size always belongs to an existing
    // page.
    return report_.pages[size_t(std::clamp(page_, 0, report_.pageCount() - 1))].size;
}

void PreviewWindow::fitPageWidth()
{
    const QSizeF mm = pageSizeMm();
    if (mm.width() <= 0)
        return;
    // The viewport width minus both frame edges and a 24 px margin, divided by the page width at
    // 100%: with 818 px free, a 210 mm page (793.7 px) gets zoom ≈ 1.03.
    const int room = scroll_->viewport()->width() - 2 * scroll_->frameWidth() - 24;
    setZoom(room / (mm.width() * kScreenDpi / 25.4));
}

void PreviewWindow::fitWholePage()
{
    const QSizeF mm = pageSizeMm();
    if (mm.width() <= 0 || mm.height() <= 0)
        return;
    const double w = (scroll_->viewport()->width() - 24) / (mm.width() * kScreenDpi / 25.4);
    const double h = (scroll_->viewport()->height() - 24) / (mm.height() * kScreenDpi / 25.4);
    // The smaller of the two ratios makes both the width and the height fit.
    setZoom(std::min(w, h));
}

QString PreviewWindow::quickExport(const QString& folder) const
{
    QString base = report_.name.isEmpty() ? QStringLiteral("rapor") : report_.name;
    // Slashes become underscores so the report name cannot reach into a subfolder.
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    // Tries "name.pdf", then "name (2).pdf", "name (3).pdf" and so on until a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    exportTo(path);
    return path;
}

void PreviewWindow::quickExportToDocuments()
{
    // Falls back to the home folder when no documents location is known, and creates the folder if
    // it is missing.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    try {
        const QString path = quickExport(folder);
        QMessageBox::information(this, QString(), QStringLiteral("PDF olarak kaydedildi:\n%1").arg(path));
    } catch (const ReportError& e) {
        QMessageBox::warning(this, QString(), e.message());
    }
}

}  // namespace sv::report
