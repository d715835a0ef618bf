/*
 * Runs data::takeBackup behind an application-modal progress dialog, relabelling it for each file
 * from the step callback and stopping when the user cancels; a failed or cancelled result is
 * reported through the prompter and then returned unchanged.
 */
#include "windowkit/backuprun.h"

#include "data/datamodule.h"
#include "platform/ui/prompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>

namespace sv::windowkit {

data::BackupResult runBackup(data::Tdm& dm, QWidget* parent)
{
    // A range of 0 to 0 makes the bar a busy indicator, since the steps report files and bytes but
    // no total.
    QProgressDialog dialog(QStringLiteral("Yedek alınıyor..."), QStringLiteral("İptal"), 0, 0, parent);
    dialog.setObjectName(QStringLiteral("F_YedekIlerleme"));
    dialog.setWindowTitle(QStringLiteral("Yedek"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setMinimumWidth(460);
    dialog.show();
    // Paints the dialog before takeBackup starts blocking the event loop.
    QApplication::processEvents();

    const data::BackupResult result = data::takeBackup(dm, [&dialog](const data::BackupStep& step) {
        if (!step.file.isEmpty()) {
            QString text = QStringLiteral("Yedek alınıyor: %1").arg(QFileInfo(step.file).fileName());
            if (step.bytes > 0)
                text += QStringLiteral(" (%1)").arg(QLocale().formattedDataSize(step.bytes));
            dialog.setLabelText(text + QStringLiteral("\n%1 dosya tamam").arg(step.filesDone));
        }
        QApplication::processEvents();
        // Events were pumped just above, so a click on İptal is seen here and false tells
        // takeBackup to stop.
        return !dialog.wasCanceled();
    });
    dialog.hide();
    if (!result.ok)
        ui::prompter().message(data::kBackupFailed + QStringLiteral("\r\r") + result.error);
    return result;
}

}  // namespace sv::windowkit
