#include "data/backup.h"

#include "data/datamodule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <optional>

namespace sv::data {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// A server named by a connection string runs on this computer, so a path it names is a file here.
bool isThisComputer(const QString& host)
{
    const QString h = host.toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1") ||
           h == QSysInfo::machineHostName().toLower();
}

}  // namespace

bool isDatabaseFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    if (head.size() < 20)
        return false;
    auto u16 = [&head](int at) { return quint16(quint8(head[at]) | (quint8(head[at + 1]) << 8)); };
    // the header page: page type 1, then the page size and the on-disk structure version, whose
    // high bit marks a Firebird database
    const quint16 pageSize = u16(16);
    const quint16 ods = u16(18);
    const bool knownPageSize = pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0;
    return quint8(head[0]) == 1 && knownPageSize && (ods & 0x8000) && (ods & 0x7FFF) >= 8 && (ods & 0x7FFF) <= 13;
}

bool copyForBackup(const QString& source, const QString& target, const DatabaseAccess& access,
                   const BackupProgress& progress, QString* error)
{
    const QFileInfo src(source);
    if (source.isEmpty() || !src.exists())
        return fail(error, QStringLiteral("Kaynak bulunamadı: %1").arg(source));
    if (target.isEmpty())
        return fail(error, QStringLiteral("Hedef belirtilmemiş"));
    const QString from = src.canonicalFilePath();
    const QString to = QFileInfo(target).absoluteFilePath();
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return fail(error, QStringLiteral("Hedef zaten var: %1").arg(to));
    // the parent's real path, so a link in the target's path cannot lead back into the source
    const QFileInfo parent(QFileInfo(to).absolutePath());
    const QString toReal = parent.exists() ? parent.canonicalFilePath() + u'/' + QFileInfo(to).fileName() : to;
    if (toReal == from || toReal.startsWith(from + u'/') || to == from || to.startsWith(from + u'/'))
        return fail(error, QStringLiteral("Hedef, kaynağın içinde olamaz: %1").arg(to));

    int done = 0;
    bool cancelled = false;
    auto tell = [&](const QString& file, qint64 bytes) {
        if (progress && !progress({file, bytes, done}))
            cancelled = true;
        return !cancelled;
    };
    // One file into the backup: a database as its online backup, anything else as a copy.
    auto put = [&](const QString& path, const QString& dest) -> bool {
        if (!tell(path, 0))
            return fail(error, QStringLiteral("Yedekleme iptal edildi"));
        if (!QDir().mkpath(QFileInfo(dest).absolutePath()))
            return fail(error, QStringLiteral("Klasör oluşturulamadı: %1").arg(QFileInfo(dest).absolutePath()));
        if (isDatabaseFile(path)) {
            const QString real = QFileInfo(path).canonicalFilePath();
            const QString reach = access.served.value(real, real);
            auto backup = [&](const QString& connectionString) {
                fb::backupDatabase(connectionString, access.credentials, dest + kDatabaseBackupSuffix,
                                   [&](qint64 bytes) { return tell(path, bytes); });
            };
            try {
                std::optional<fb::Error> first;
                try {
                    backup(reach);
                } catch (const fb::Error& e) {
                    if (cancelled || fb::isServerConnectionString(reach))
                        throw;
                    first = e;
                }
                // a file the server on this computer holds for others opens only through it
                if (first) {
                    try {
                        backup(QStringLiteral("localhost:") + real);
                    } catch (const fb::Error&) {
                        if (cancelled)
                            throw;
                        throw *first;  // the way it was meant to go tells what is wrong
                    }
                }
            } catch (const fb::Error& e) {
                return fail(error, cancelled ? QStringLiteral("Yedekleme iptal edildi")
                                             : QStringLiteral("Veritabanı yedeklenemedi: %1\n%2").arg(path, e.message()));
            }
        } else if (!QFile::copy(path, dest)) {
            return fail(error, QStringLiteral("Kopyalanamadı: %1").arg(path));
        }
        ++done;
        return true;
    };

    bool ok = true;
    if (src.isFile()) {
        ok = put(from, to);
    } else if (!QDir().mkpath(to)) {
        return fail(error, QStringLiteral("Klasör oluşturulamadı: %1").arg(to));
    } else {
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (ok && it.hasNext()) {
            const QString path = it.next();
            const QFileInfo fi = it.fileInfo();
            const QString dest = to + path.mid(from.size());
            if (fi.isDir() && !fi.isSymLink()) {
                if (!QDir().mkpath(dest))
                    ok = fail(error, QStringLiteral("Klasör oluşturulamadı: %1").arg(dest));
            } else {
                ok = put(path, dest);
            }
        }
    }
    if (!ok) {
        // nothing half-written stays: the target did not exist before
        if (QFileInfo(to).isDir())
            QDir(to).removeRecursively();
        else
            QFile::remove(to);
        return false;
    }
    tell(QString(), 0);
    return true;
}

namespace {

// Whether the backup of `root` already holds the main database (a file inside it, reached
// directly or through a server on this computer).
bool holdsDatabase(const QString& root, const QString& main)
{
    QString path = main;
    if (fb::isServerConnectionString(main)) {
        const qsizetype colon = main.indexOf(u':');
        if (!isThisComputer(main.left(colon)))
            return false;
        path = main.mid(colon + 1);
    }
    const QString real = QFileInfo(path).canonicalFilePath();
    const QFileInfo rootInfo(root);
    const QString realRoot = rootInfo.canonicalFilePath();
    if (real.isEmpty() || realRoot.isEmpty())
        return false;
    return rootInfo.isDir() ? real.startsWith(realRoot + QLatin1Char('/')) : real == realRoot;
}

}  // namespace

bool exitBackupWanted(Tdm& dm)
{
    return dm.flags.GirisDurum == 1 && dm.T_Ayar->isActive() && dm.ayar("YEDEK_OPSIYON") != QLatin1String("False");
}

BackupResult takeBackup(Tdm& dm, const BackupProgress& progress)
{
    BackupResult result;
    const QString source = dm.ayar("YEDEK_1");
    const int counter = dm.T_Ayar->field("YEDEK_SAYAC").asInteger();
    result.target = dm.ayar("YEDEK_2") + QString::number(counter);

    DatabaseAccess access;
    access.credentials = dm.credentials();
    const QString main = dm.IBDatabase1.isOpen() ? dm.IBDatabase1.connectionString() : QString();
    if (fb::isServerConnectionString(main)) {
        const qsizetype colon = main.indexOf(u':');
        const QString real = QFileInfo(main.mid(colon + 1)).canonicalFilePath();
        if (isThisComputer(main.left(colon)) && !real.isEmpty())
            access.served.insert(real, main);
    }
    // settings already stored on this workstation go into the backup as they are now
    dm.commitSettings();
    if (!copyForBackup(source, result.target, access, progress, &result.error))
        return result;
    // The sales are in the backup wherever the main database lives: one outside the folder (on a
    // server of the restaurant, or elsewhere on this computer) is streamed in as its online
    // backup. Without it the backup is no backup: it fails and is removed.
    if (!main.isEmpty() && !holdsDatabase(source, main)) {
        const QString name = QFileInfo(fb::isServerConnectionString(main) ? main.mid(main.indexOf(u':') + 1) : main).fileName();
        const QString file = QFileInfo(result.target).isDir() ? result.target + QLatin1Char('/') + name + QStringLiteral(".fbk")
                                                             : result.target + QLatin1Char('.') + name + QStringLiteral(".fbk");
        try {
            if (progress && !progress({main, 0}))
                throw fb::Error(QStringLiteral("Yedekleme iptal edildi."));
            fb::backupDatabase(main, access.credentials, file, [&](qint64 written) {
                return !progress || progress({main, written});
            });
        } catch (const fb::Error& e) {
            if (QFileInfo(result.target).isDir())
                QDir(result.target).removeRecursively();
            else
                QFile::remove(result.target);
            QFile::remove(file);
            result.error = QStringLiteral("Ana veritabanı yedeklenemedi: %1\r"
                                          "Yedek almak için veritabanı sahibinin ya da yedekleme yetkisi olan bir "
                                          "kullanıcının bilgileri gerekir.").arg(e.message());
            return result;
        }
    }

    dm.storeSettings({{QStringLiteral("YEDEK_SAYAC"), counter + 1}});
    result.ok = true;
    return result;
}

}  // namespace sv::data
