/*
 * Opens the report designer or preview as a modal dialog over the data module's report slots,
 * applying the settings printer column when one is given.
 */
#include "reporting.h"

#include "platform/report/widgets/designerwindow.h"
#include "platform/report/widgets/previewwindow.h"

namespace sv::windowkit {

void designReport(data::Tdm& dm, const QString& templateName, QWidget* parent, const char* printerColumn)
{
    report::DesignerWindow designer(dm.Report.editableTemplatePath(templateName), dm.Report.data(), dm.programFolder(), parent);
    if (printerColumn)
        designer.setPrinter(dm.ayar(printerColumn));
    designer.exec();
}

void previewReport(data::Tdm& dm, const QString& templateName, QWidget* parent, const char* printerColumn)
{
    report::PreviewWindow preview(dm.Report.prepare(templateName), dm.Report.templatePath(templateName), parent);
    if (printerColumn) {
        preview.setPrinter(dm.ayar(printerColumn));
        preview.setThermal(dm.Report.printerSetup(printerColumn));
    }
    // templateName is captured by value and the dialogs by reference; after the designer closes,
    // the template is prepared again so the preview shows the edited result.
    preview.setDesignHandler([&dm, &preview, templateName, printerColumn](const QString&) {
        designReport(dm, templateName, &preview, printerColumn);
        preview.setReport(dm.Report.prepare(templateName));
    });
    preview.exec();
}

}  // namespace sv::windowkit
