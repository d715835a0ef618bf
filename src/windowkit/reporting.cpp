#include "reporting.h"

#include "platform/report/widgets/designerwindow.h"
#include "platform/report/widgets/previewwindow.h"

namespace sv::windowkit {

void designReport(data::Tdm& dm, const QString& templateName, QWidget* parent)
{
    report::DesignerWindow designer(dm.Report.templatePath(templateName), dm.Report.data(), dm.programFolder(), parent);
    designer.exec();
}

void previewReport(data::Tdm& dm, const QString& templateName, QWidget* parent)
{
    report::PreviewWindow preview(dm.Report.prepare(templateName), dm.Report.templatePath(templateName), parent);
    preview.setDesignHandler([&dm, &preview, templateName](const QString&) {
        designReport(dm, templateName, &preview);
        preview.setReport(dm.Report.prepare(templateName));
    });
    preview.exec();
}

}  // namespace sv::windowkit
