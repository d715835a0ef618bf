/*
 * Finds the data the program ships with. The folder beside the executable comes before the
 * build-time folder, and a workspace's own file comes before the shipped copy. Both functions only
 * build paths and test whether they exist.
 */
#include "shipped.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sv::text {

QString shippedDataFolder()
{
    // applicationDirPath() needs a QCoreApplication, so without one only the build-time folder is
    // tried.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/servinola"));
        if (QFileInfo(beside).isDir())
            return beside;
    }
    const QString built = QStringLiteral(SV_DATA_DIR);
    return QFileInfo(built).isDir() ? built : QString();
}

QString workspaceOrShipped(const QString& workspace, const QString& relative)
{
    const QString own = QDir(workspace).filePath(relative);
    if (QFileInfo::exists(own))
        return own;
    const QString shipped = shippedDataFolder();
    if (!shipped.isEmpty() && QFileInfo::exists(QDir(shipped).filePath(relative)))
        return QDir(shipped).filePath(relative);
    return own;
}

}  // namespace sv::text
