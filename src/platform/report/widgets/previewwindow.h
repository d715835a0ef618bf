// The report preview: pages at a chosen zoom, page navigation, find, print through the print
// dialog, export to every format, and "open in the designer" for the template it came from.
#pragma once

#include "platform/report/escpos.h"
#include "platform/report/prepared.h"

#include <QDialog>
#include <QPageLayout>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace sv::report {

class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    // `templatePath` enables "Dizayn"; `design` is called with it (the program opens its designer
    // with the data it bound, then re-prepares the preview).
    explicit PreviewWindow(PreparedReport report, QString templatePath = QString(), QWidget* parent = nullptr);

    void setReport(PreparedReport report);
    void setDesignHandler(std::function<void(const QString& templatePath)> design) { design_ = std::move(design); }
    // The printer this report is meant for (a receipt's configured printer): shown on the tool
    // bar and chosen when printing starts; empty: the system's default.
    void setPrinter(const QString& printer);
    QString printer() const { return printer_; }
    // That printer is a thermal one: printing on it sends the report in ESC/POS as a raw job
    // (a page sent there would print as garbage). Nothing: a page printer.
    void setThermal(std::optional<EscPosOptions> options) { thermal_ = std::move(options); }
    // Sends `copies` tickets to the thermal printer through the print sink; throws ReportError.
    void printThermal(int copies) const;

    int currentPage() const { return page_; }  // 0-based
    void showPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double factor);
    // Finds the next text containing `text` (case-insensitive) from the current place; false
    // when there is none.
    bool findNext(const QString& text);
    // Export without a dialog; throws ReportError.
    QStringList exportTo(const QString& path) const;
    // "Hızlı Dışa Aktar": the report as a PDF named after it in `folder` (a free name: "name (2).pdf"
    // when that one is taken), without asking for format or name; the file written. Throws ReportError.
    QString quickExport(const QString& folder) const;
    // "Araçlar": the page as wide as the window, or the whole page in it.
    void fitPageWidth();
    void fitWholePage();
    // The prepared pages kept in a file and shown again ("Kaydet", "Aç"); throw ReportError.
    void savePrepared(const QString& path) const;
    void loadPrepared(const QString& path);
    // The page for this print (size, margins, orientation; "Sayfa Ayarları"). Unset: each page
    // prints at its own size.
    void setPageLayout(const QPageLayout& layout);
    QPageLayout pageLayout() const { return pageLayout_; }
    // Prints every page on `printer` as it is set up (the dialog's part done).
    void printOn(QPrinter& printer, int from, int to) const;

private:
    void render();
    void updateControls();
    void printWithDialog();
    void exportWithDialog();
    void quickExportToDocuments();
    QSizeF pageSizeMm() const;
    void saveWithDialog();
    void loadWithDialog();
    void pageSetupWithDialog();
    void fillOutline();

    PreparedReport report_;
    QString templatePath_;
    std::function<void(const QString&)> design_;
    int page_ = 0;
    double zoom_ = 1.0;
    int foundPage_ = -1, foundItem_ = -1;

    QScrollArea* scroll_ = nullptr;
    QLabel* canvas_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QToolButton* designButton_ = nullptr;
    QLabel* printerLabel_ = nullptr;
    QListWidget* outline_ = nullptr;
    QPageLayout pageLayout_;
    QString printer_;
    std::optional<EscPosOptions> thermal_;
};

}  // namespace sv::report
