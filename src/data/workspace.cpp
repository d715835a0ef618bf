/*
 * Lays out a new workspace folder and answers where a workstation's templates and credentials come
 * from. initWorkspace checks the folder is new or empty, creates the settings database (and the
 * main database unless one is named), then writes database.txt, servinola.conf, the background
 * picture and the report templates, in that order. Any failure on the way removes what the call
 * made and rethrows the error. defaultTemplateSource and workstationCredentials look in the
 * package's shipped data folder first and fall back to the built-in resources or an empty path.
 */
#include "workspace.h"

#include "databases.h"
#include "platform/text/shipped.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>

namespace sv::data {

namespace {

// QSaveFile makes the file appear only on commit. A short write or a failed commit throws
// fb::Error carrying the device's error text. With privateFile the permissions are cut to owner
// read and write after the commit; servinola.conf, which holds the password, is written this way.
void writeTextFile(const QString& path, const QByteArray& content, bool privateFile = false)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit())
        throw fb::Error(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    if (privateFile)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Copies each regular file directly inside `from` into `to`, without subfolders; a destination
// that already exists makes QFile::copy fail and the call throw. Permissions are set after each
// copy so the copies are writable by their owner, since files copied out of Qt resources arrive
// read-only.
void copyTemplates(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + '/' + QFileInfo(src).fileName();
        if (!QFile::copy(src, dst))
            throw fb::Error(QStringLiteral("Cannot copy the report template %1").arg(src));
        QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

}  // namespace

// The shipped folder is used only when it is known and really holds a rapor directory; otherwise
// the resource path ":/rapor".
QString defaultTemplateSource()
{
    const QString shipped = text::shippedDataFolder();
    if (!shipped.isEmpty() && QFileInfo(shipped + QStringLiteral("/rapor")).isDir())
        return shipped + QStringLiteral("/rapor");
    return QStringLiteral(":/rapor");
}

// A named workspace reads the servinola.conf that text::workspaceOrShipped picks. An empty one
// reads only the shipped folder's file, or passes an empty path when there is no shipped folder.
fb::Credentials workstationCredentials(const QString& workspace)
{
    const QString name = QStringLiteral("servinola.conf");
    if (!workspace.isEmpty())
        return fb::Credentials::fromSettings(text::workspaceOrShipped(workspace, name));
    const QString shipped = text::shippedDataFolder();
    return fb::Credentials::fromSettings(shipped.isEmpty() ? QString() : QDir(shipped).filePath(name));
}

// Either marker is enough: the database list or the settings database.
bool holdsWorkspace(const QString& dir)
{
    const QDir d(dir);
    return d.exists(QStringLiteral("database.txt")) || d.exists(QStringLiteral("DB_AYAR.GDB"));
}

bool writeBackgroundPicture(const QString& path)
{
    // A 1280×800 vertical gradient with the title drawn 80 px above centre and the subtitle 80 px
    // below; the result is JPEG quality 85, and save's success is returned.
    QImage img(1280, 800, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(0x1f, 0x3b, 0x57));
    g.setColorAt(1, QColor(0x0d, 0x1b, 0x2a));
    p.fillRect(img.rect(), g);
    QFont title(QStringLiteral("DejaVu Sans"), 72, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(0xf4, 0xa2, 0x59));
    p.drawText(img.rect().adjusted(0, -80, 0, -80), Qt::AlignCenter, QStringLiteral("Servinola"));
    QFont sub(QStringLiteral("DejaVu Sans"), 24);
    p.setFont(sub);
    p.setPen(QColor(0xe0, 0xe6, 0xed));
    p.drawText(img.rect().adjusted(0, 80, 0, 80), Qt::AlignCenter,
               QStringLiteral("Restoran ve Kafe Adisyon Takip"));
    p.end();
    return img.save(path, "JPG", 85);
}

void initWorkspace(const QString& dirPath, const WorkspaceOptions& options)
{
    QDir dir(dirPath);
    const bool existed = dir.exists();
    // Hidden entries count too, so a folder holding only dotfiles is refused.
    if (existed && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        throw fb::Error(QStringLiteral("%1 is not empty; choose a new or empty folder").arg(dirPath));
    // data/ is made only when the workspace gets its own main database.
    if (!QDir().mkpath(dirPath) || (options.mainDatabase.isEmpty() && !dir.mkpath(QStringLiteral("data"))) ||
        !dir.mkpath(QStringLiteral("ini")))
        throw fb::Error(QStringLiteral("Cannot create the folder %1").arg(dirPath));
    const QString root = QFileInfo(dirPath).absoluteFilePath();
    const bool ownDatabase = options.mainDatabase.isEmpty();
    const QString mainDb = ownDatabase ? root + QStringLiteral("/data/SERVINOLA.FDB") : options.mainDatabase;

    try {
        if (ownDatabase) {
            MainDatabaseOptions mainOptions;
            mainOptions.demo = options.demo;
            mainOptions.adminPassword = options.adminPassword;
            createMainDatabase(mainDb, options.credentials, mainOptions);
        }
        createSettingsDatabase(root + QStringLiteral("/DB_AYAR.GDB"), options.credentials);
        // database.txt holds the main database's path or host:path on one CRLF-terminated line.
        writeTextFile(root + QStringLiteral("/database.txt"), mainDb.toUtf8() + "\r\n");
        writeTextFile(root + QStringLiteral("/servinola.conf"),
                      "# Firebird user and password of this workstation's connections.\n"
                      "user=" + options.credentials.user.toUtf8() + "\n"
                      "password=" + options.credentials.password.toUtf8() + "\n",
                      true);
        const QString shipped = text::shippedDataFolder();
        const QString shippedPicture = shipped + QStringLiteral("/image.jpg");
        // The shipped picture is copied when present; otherwise one is drawn.
        if (!shipped.isEmpty() && QFileInfo::exists(shippedPicture)) {
            if (!QFile::copy(shippedPicture, root + QStringLiteral("/image.jpg")))
                throw fb::Error(QStringLiteral("Cannot copy the background picture %1").arg(shippedPicture));
        } else if (!writeBackgroundPicture(root + QStringLiteral("/image.jpg")))
            throw fb::Error(QStringLiteral("Cannot write the background picture"));
        copyTemplates(options.templateSource, root + QStringLiteral("/rapor"));
    } catch (...) {
        // The folder was empty on entry, so every entry in it now was made by this call and is
        // removed, while the folder itself stays.
        if (existed) {
            // leave the (empty) folder the caller gave us, remove only what we made in it
            for (const QFileInfo& fi : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                fi.isDir() ? QDir(fi.absoluteFilePath()).removeRecursively() : QFile::remove(fi.absoluteFilePath());
        } else {
            // A folder this call created is removed with everything in it.
            dir.removeRecursively();
        }
        throw;
    }
}

}  // namespace sv::data
