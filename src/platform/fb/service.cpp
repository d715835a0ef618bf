/*
 * Backs up a database through the Firebird service manager and writes the backup to a local file.
 * serviceFor picks the manager to attach and the database name that manager expects.
 * backupDatabase attaches with the user's credentials and starts a backup whose output goes to the
 * service's stdout. It then polls the service, appending each returned chunk to the file until an
 * answer carries neither data nor a sign that more is coming. On any failure inside the attached
 * phase, the service is detached, the partial file is closed and removed, and the error is
 * rethrown.
 */
#include "fb_p.h"

#include <ibase.h>

#include <QFile>

#include <utility>

namespace sv::fb {

using namespace Firebird;
using detail::call;
using detail::quietly;

namespace {

// The service manager that reaches a database and the database's name as that manager knows it:
// "host:service_mgr" and the path on the server, or the embedded engine's own and the local path.
std::pair<QByteArray, QByteArray> serviceFor(const QString& connectionString)
{
    // A server string is split at its first colon: "db1:/data/x.fdb" gives manager
    // "db1:service_mgr" and database name "/data/x.fdb".
    if (isServerConnectionString(connectionString)) {
        const qsizetype colon = connectionString.indexOf(u':');
        return {(connectionString.left(colon) + QStringLiteral(":service_mgr")).toUtf8(),
                connectionString.mid(colon + 1).toUtf8()};
    }
    // Any other string uses the local manager, and the whole string is the path.
    return {QByteArrayLiteral("service_mgr"), connectionString.toUtf8()};
}

// Detach is treated as releasing the interface when it succeeds, so release is called only when
// detach throws. No error leaves this function.
void detachQuietly(IService* service) noexcept
{
    try {
        call([&](ThrowStatusWrapper* st) { service->detach(st); });
    } catch (...) {
        service->release();
    }
}

}  // namespace

void backupDatabase(const QString& connectionString, const Credentials& credentials, const QString& targetFile,
                    const BackupProgress& progress)
{
    const auto [managerName, databaseName] = serviceFor(connectionString);

    QFile out(targetFile);
    // These checks run before the try block, so an existing file is left in place rather than
    // removed by the clean-up below.
    if (out.exists())
        throw Error(QStringLiteral("Yedek dosyası zaten var: %1").arg(targetFile));
    if (!out.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Yedek dosyası yazılamıyor: %1: %2").arg(targetFile, out.errorString()));

    // Stays null until the attach succeeds and is reset before the normal detach, so the catch
    // block detaches only a service still held.
    IService* service = nullptr;
    try {
        detail::Xpb attach(IXpbBuilder::SPB_ATTACH);
        attach.text(isc_spb_user_name, credentials.user.toUtf8());
        attach.text(isc_spb_password, credentials.password.toUtf8());
        service = call([&](ThrowStatusWrapper* st) {
            return detail::provider()->attachServiceManager(st, managerName.constData(), attach.length(),
                                                            attach.buffer());
        });

        // The backup comes back through the service ("stdout"), so it is written here, by us,
        // wherever the database lives.
        detail::Xpb start(IXpbBuilder::SPB_START);
        start.tag(isc_action_svc_backup);
        start.text(isc_spb_dbname, databaseName);
        start.text(isc_spb_bkp_file, QByteArrayLiteral("stdout"));
        call([&](ThrowStatusWrapper* st) { service->start(st, start.length(), start.buffer()); });

        const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};  // wait up to 1 s for data
        const unsigned char receive[] = {isc_info_svc_to_eof};
        QByteArray buffer(32 * 1024, '\0');  // the answer's lengths are 16-bit
        auto* const result = reinterpret_cast<unsigned char*>(buffer.data());
        qint64 written = 0;
        // Each query returns whatever output is ready. The loop repeats while the last answer
        // carried data or signalled that more is pending.
        for (bool more = true; more;) {
            call([&](ThrowStatusWrapper* st) {
                service->query(st, sizeof send, send, sizeof receive, receive, unsigned(buffer.size()), result);
            });
            // Cleared for each answer, so an answer with an empty stdout item and no pending
            // signal ends the loop.
            more = false;
            // Walks the items of one answer until isc_info_end or the end of the buffer.
            for (const unsigned char* p = result; p < result + buffer.size() && *p != isc_info_end;) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_to_eof) {
                    // A stdout item carries a 2-byte little-endian length, followed by that many
                    // bytes of backup data.
                    const int length = int(isc_portable_integer(p, 2));
                    p += 2;
                    if (length > 0) {
                        if (out.write(reinterpret_cast<const char*>(p), length) != length)
                            throw Error(QStringLiteral("Yedek dosyası yazılamadı: %1: %2")
                                            .arg(targetFile, out.errorString()));
                        written += length;
                        more = true;
                    }
                    // Steps over the data just written, to the next item in the same answer.
                    p += length;
                } else if (item == isc_info_truncated || item == isc_info_data_not_ready ||
                           item == isc_info_svc_timeout) {
                    more = true;  // the service has more to say; nothing follows in this answer
                    break;
                } else {
                    // Any other item aborts, which deletes the partial file.
                    throw Error(QStringLiteral("Beklenmeyen servis yanıtı (%1)").arg(int(item)));
                }
            }
            // Called once per answer with the running byte count. Returning false cancels through
            // the catch block, so the partial file is removed.
            if (progress && !progress(written))
                throw Error(QStringLiteral("Yedekleme iptal edildi"));
        }
        // std::exchange clears service first, so a throw from the flush below does not detach a
        // second time.
        detachQuietly(std::exchange(service, nullptr));
        if (!out.flush())
            throw Error(QStringLiteral("Yedek dosyası yazılamadı: %1: %2").arg(targetFile, out.errorString()));
        out.close();
        // A backup that produced no bytes counts as a failure, and the empty file is removed.
        if (written == 0)
            throw Error(QStringLiteral("Veritabanı yedeği boş döndü: %1").arg(connectionString));
    } catch (...) {
        if (service)
            detachQuietly(service);
        out.close();
        // A failed removal is ignored so that the original error is the one that propagates.
        quietly([&] { QFile::remove(targetFile); });
        throw;
    }
}

}  // namespace sv::fb
