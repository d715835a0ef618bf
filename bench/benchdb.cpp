#include "benchdb.h"

#include "data/databases.h"

#include <QDir>
#include <QTemporaryDir>

namespace sv::bench {

namespace {
QString folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/servinola-bench-XXXXXX"));
    return dir.path();
}
}  // namespace

fb::Credentials credentials() { return fb::Credentials::defaults(); }

QString freshDemoDatabase(const QString& name)
{
    const QString path = folder() + '/' + name + QStringLiteral(".fdb");
    QFile::remove(path);
    data::createMainDatabase(path, credentials(), {true, QStringLiteral("bench")});
    return path;
}

QString freshSettingsDatabase(const QString& name)
{
    const QString path = folder() + '/' + name + QStringLiteral(".gdb");
    QFile::remove(path);
    data::createSettingsDatabase(path, credentials());
    return path;
}

}  // namespace sv::bench
