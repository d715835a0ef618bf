/*
 * Brings a main or settings database to the program's schema version. readSchemaVersion tells the
 * kind by its tables, and the version by the highest T_SURUM row or, without one, by the newest
 * schema mark present. upgradeDatabase reads that in a short transaction that also refuses other
 * connections. It then refuses a newer database, stops early at a recorded current one, and
 * optionally backs up. It adopts an unrecorded database by writing its inferred version, then runs
 * each higher step in its own transaction that records the step's version.
 */
#include "upgrade.h"

#include "databases.h"
#include "platform/fb/sqltext.h"

#include <QDir>
#include <QFileInfo>

namespace sv::data {

// ---------------------------------------------------------------- the steps
// A schema change adds one line here (and its script among the schema resources); the current
// version follows from the last line.

const std::vector<UpgradeStep>& upgradeSteps(DatabaseKind kind)
{
    // Versions must ascend: lastVersion takes the last entry as current, and upgradeDatabase skips
    // every step at or below the version reached. Step 9's check runs in the step's transaction
    // before its script.
    static const std::vector<UpgradeStep> main = {
        {2, QStringLiteral("Değişiklik sayacında diğer iş istasyonlarının payı; 32 bitte dönen damgalar"),
         QStringLiteral("upgrade/main-2.sql")},
        {3, QStringLiteral("Kapalı adisyona satır yok; hareket hesabını adıyla izler; SERVINOLA rolü"),
         QStringLiteral("upgrade/main-3.sql")},
        {4, QStringLiteral("Satış değişikliklerinin anında bildirimi (SV_SATIS)"), QStringLiteral("upgrade/main-4.sql")},
        {5, QStringLiteral("Satırın hareket tarihi ve türü; belge tarihi satırlarına geçer; silinen kasa hareketleri dizini"),
         QStringLiteral("upgrade/main-5.sql")},
        {6, QStringLiteral("Eski satırlar doldurulurken satır tetikleri durur"), QStringLiteral("upgrade/main-6.sql")},
        {7, QStringLiteral("Eski satırlara hareket tarihi ve türü"), QStringLiteral("upgrade/main-7.sql")},
        {8, QStringLiteral("Satır tetikleri yeniden çalışır"), QStringLiteral("upgrade/main-8.sql")},
        {9, QStringLiteral("Kapalı adisyon her yazana kapalı; kuruş tam; hareketsiz hesap silinir; tek kullanıcı adı; "
                           "mutfak istasyonları"),
         QStringLiteral("upgrade/main-9.sql"),
         [](fb::Transaction& tr) {
             // a movement on an account that is gone, or a name taken twice, is named, never dropped
             requireReferences(tr, QStringLiteral("T_KASA_HAREKET"), QStringLiteral("KASA_ID"), QStringLiteral("T_KASA"),
                               QStringLiteral("KASA_ID"));
             requireReferences(tr, QStringLiteral("T_BANKA_HAREKET"), QStringLiteral("BANKA_ID"), QStringLiteral("T_BANKA"),
                               QStringLiteral("BANKA_ID"));
             // Each requireReferences or requireUnique call throws UpgradeRefused at the first
             // table with a fault, so the checks after it are not run and the script never starts.
             for (const char* table : {"T_DEKONT_HAREKET", "T_KASA_HAREKET", "T_BANKA_HAREKET"})
                 requireReferences(tr, QLatin1String(table), QStringLiteral("CARI_ID"), QStringLiteral("T_CARI"),
                                   QStringLiteral("CARI_ID"));
             requireUnique(tr, QStringLiteral("T_KULLANICI"), {QStringLiteral("KULLANICI_ADI")});
         }},
        {10, QStringLiteral("Mutfak istasyonu; yeni nesnelerin rol yetkileri"), QStringLiteral("upgrade/main-10.sql")},
    };
    static const std::vector<UpgradeStep> settings = {
        {2, QStringLiteral("Ayarlar her veritabanı kullanıcısına açık"), QStringLiteral("upgrade/settings-2.sql")},
        {3, QStringLiteral("Garson analizinin kendi seçeneği (GARSON_RAPOR_OP)"), QStringLiteral("upgrade/settings-3.sql")},
        {4, QStringLiteral("GARSON_RAPOR_OP yeni ayar dosyasındaki gibi doldurulur"), QStringLiteral("upgrade/settings-4.sql")},
        {5, QStringLiteral("Her yazıcının türü: sayfa ya da fiş yazıcısı (ESC/POS)"), QStringLiteral("upgrade/settings-5.sql")},
    };
    return kind == DatabaseKind::Main ? main : settings;
}

int lastVersion(const std::vector<UpgradeStep>& steps)
{
    // A list without steps means version 1. The main list here gives 10, the settings list 5.
    return steps.empty() ? 1 : steps.back().version;
}

int currentVersion(DatabaseKind kind)
{
    return lastVersion(upgradeSteps(kind));
}

namespace {

// Tells the version of a database made before versions were recorded: the newest version whose
// mark it carries. Only those early versions are here; every later one is recorded.
struct Mark {
    int version;
    const char* sql;  // returns a row when the mark is present
};
// Newest mark first: readSchemaVersion stops at the first mark that returns a row, so a database
// with the version-5 mark is 5 whatever older marks it also has.
const Mark kMainMarks[] = {
    {5, "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'T_FATURA_AU'"},
    {4, "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'T_STOK_HAREKET_EVENT'"},
    {3, "SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_ADISYON_KAPALI'"},
    {2, "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'STOK_HAREKET_COUNT' AND RDB$FIELD_NAME = 'DIGER'"},
};
const Mark kSettingsMarks[] = {
    {3, "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'T_AYAR' AND RDB$FIELD_NAME = 'GARSON_RAPOR_OP'"},
    {2, "SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'T_AYAR' AND RDB$USER = 'PUBLIC'"},
};

// The version table as main.sql and settings.sql create it.
const char* const kVersionTable =
    "CREATE TABLE T_SURUM (\n"
    "  SURUM    INTEGER NOT NULL,\n"
    "  TARIH    TIMESTAMP,\n"
    "  ACIKLAMA VARCHAR(200),\n"
    "  CONSTRAINT PK_T_SURUM PRIMARY KEY (SURUM)\n"
    ")";

// Binds :N only when a name is given, so statements with no parameter bind none. Returns true when
// at least one row comes back.
bool hasRow(fb::Transaction& tr, const QString& sql, const QString& name = {})
{
    fb::Statement st(tr, sql);
    if (!name.isNull())
        st.setParameter("N", name);
    st.open();
    const bool found = st.fetch();
    st.close();
    return found;
}

bool relationExists(fb::Transaction& tr, const QString& name)
{
    return hasRow(tr, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"), name);
}

QString kindName(DatabaseKind kind)
{
    return kind == DatabaseKind::Main ? QStringLiteral("Ana veritabanı") : QStringLiteral("Ayar veritabanı");
}

void say(const UpgradeOptions& o, const QString& line)
{
    if (o.progress)
        o.progress(line);
}

void recordVersion(fb::Transaction& tr, int version, const QString& what)
{
    // SURUM is the primary key, so recording a version twice fails. The description is cut to the
    // column's 200 characters.
    fb::Statement rec(tr, "INSERT INTO T_SURUM (SURUM, TARIH, ACIKLAMA) VALUES (:SURUM, LOCALTIMESTAMP, :ACIKLAMA)");
    rec.setParameter("SURUM", version);
    rec.setParameter("ACIKLAMA", what.left(200));
    rec.execute();
}

// Others working on the database would meet a schema their program does not know, and hold
// objects the steps change.
void refuseOtherConnections(fb::Transaction& tr)
{
    // Lists every user attachment except this one, each as its remote address (or 'yerel' when
    // there is none) and process. Two others give a refusal that counts 2 and names both.
    fb::Statement st(tr, "SELECT COALESCE(MON$REMOTE_ADDRESS, 'yerel') || ' ' || COALESCE(MON$REMOTE_PROCESS, '') "
                         "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
    st.open();
    QStringList others;
    while (st.fetch())
        others << st.value(0).toString().trimmed();
    if (!others.isEmpty())
        throw UpgradeRefused(QStringLiteral("Veritabanına bağlı %1 başka bağlantı var (%2). Yükseltmeden önce bütün "
                                            "iş istasyonlarında programı kapatınız.")
                                 .arg(others.size())
                                 .arg(others.join(QStringLiteral(", "))));
}

// Gives a database made before versions were recorded its version table and its version.
void adopt(fb::Connection& db, const SchemaVersion& v)
{
    fb::Transaction tr(db);
    tr.start();
    // The table may already exist with no rows, which readSchemaVersion treats as unrecorded; then
    // only the row is added. Main grants go to programRole() only when that role exists.
    if (!relationExists(tr, QStringLiteral("T_SURUM"))) {
        tr.execute(QLatin1String(kVersionTable));
        if (v.kind == DatabaseKind::Settings)
            tr.execute("GRANT SELECT ON T_SURUM TO PUBLIC");
        else if (hasRow(tr, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = :N"), programRole()))
            tr.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON T_SURUM TO ROLE %1").arg(programRole()));
        tr.commit();  // a transaction does not see a table it created
        tr.start();
    }
    // This row makes the database recorded at its inferred version, so the steps continue from it.
    recordVersion(tr, v.version, QStringLiteral("Sürüm kaydı öncesi veritabanı; sürümü şemasından anlaşıldı"));
    tr.commit();
}

void runStep(fb::Connection& db, const UpgradeStep& step)
{
    // One transaction per step. commit() is reached only after the check, every script statement
    // and the version row succeed, so each committed step carries its own version row.
    fb::Transaction tr(db);
    tr.start();
    if (step.check)
        step.check(tr);
    if (!step.script.isEmpty()) {
        for (const fb::detail::ScriptStatement& s : fb::detail::splitScript(schemaResource(step.script))) {
            try {
                tr.execute(s.sql);
            } catch (const fb::Error& e) {
                throw fb::Error(QStringLiteral("%1, satır %2: %3").arg(step.script).arg(s.line).arg(e.message()),
                                e.gdsCodes(), e.sqlCode());
            }
        }
    }
    recordVersion(tr, step.version, step.what);
    tr.commit();
}

QString sqlValue(const QVariant& v)
{
    // An invalid value reads as the word boş; any other value is quoted, so 5 shows as '5'.
    return v.isValid() ? QStringLiteral("'%1'").arg(v.toString()) : QStringLiteral("boş");
}

}  // namespace

SchemaVersion readSchemaVersion(fb::Transaction& tr)
{
    SchemaVersion v;
    // T_STOK_HAREKET is tested first, so a database holding both tables is taken as Main.
    if (relationExists(tr, QStringLiteral("T_STOK_HAREKET")))
        v.kind = DatabaseKind::Main;
    else if (relationExists(tr, QStringLiteral("T_AYAR")))
        v.kind = DatabaseKind::Settings;
    else
        throw UnknownDatabase(QStringLiteral("Bu bir Servinola veritabanı değil (ne satış ne ayar tabloları var)."));

    if (relationExists(tr, QStringLiteral("T_SURUM"))) {
        // MAX over an empty table is null, so an empty T_SURUM falls through to the marks exactly
        // like a missing one, with recorded left false.
        const QVariant recorded = tr.selectValue(QStringLiteral("SELECT MAX(SURUM) FROM T_SURUM"));
        if (recorded.isValid() && !recorded.isNull()) {
            v.version = recorded.toInt();
            v.recorded = true;
            return v;
        }
    }
    // A database that matches no mark is taken as version 1.
    v.version = 1;
    if (v.kind == DatabaseKind::Main) {
        for (const Mark& m : kMainMarks)
            if (hasRow(tr, QLatin1String(m.sql))) {
                v.version = m.version;
                break;
            }
    } else {
        for (const Mark& m : kSettingsMarks)
            if (hasRow(tr, QLatin1String(m.sql))) {
                v.version = m.version;
                break;
            }
    }
    return v;
}

bool isCurrent(const SchemaVersion& v)
{
    // An unrecorded database is never current, even at the right number, so upgradeDatabase still
    // writes its version row.
    return v.recorded && v.version == currentVersion(v.kind);
}

QString describeVersion(const SchemaVersion& v)
{
    // Recorded 7 reads as 7; unrecorded 3 reads as 3 followed by a note that no record exists.
    return v.recorded ? QString::number(v.version) : QStringLiteral("%1, sürüm kaydı yok").arg(v.version);
}

void recordCreatedVersion(fb::Transaction& tr, DatabaseKind kind)
{
    // A new database is recorded at the last version directly; no step runs on it.
    recordVersion(tr, currentVersion(kind), QStringLiteral("Oluşturuldu"));
}

QString upgradeBackupFile(const QString& connectionString, const QString& dir)
{
    const bool server = fb::isServerConnectionString(connectionString);
    // For a server string, the path is what follows the first colon: host:/data/main.fdb gives
    // /data/main.fdb. With no folder given, a server database's backup goes to the current
    // directory and a local file's backup goes beside it.
    const QString path = server ? connectionString.mid(connectionString.indexOf(QLatin1Char(':')) + 1) : connectionString;
    QString folder = dir;
    if (folder.isEmpty())
        folder = server ? QDir::currentPath() : QFileInfo(path).absolutePath();
    const QString base = QDir(folder).filePath(QFileInfo(path).completeBaseName() + QStringLiteral("-before-upgrade"));
    QString file = base + QStringLiteral(".fbk");
    // Never picks an existing name: with main-before-upgrade.fbk present it tries
    // main-before-upgrade-2.fbk, then -3, and so on. Existence is checked on this machine's file
    // system.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = base + QStringLiteral("-%1.fbk").arg(n);
    return file;
}

UpgradeResult upgradeDatabase(const QString& connectionString, const fb::Credentials& credentials,
                              const UpgradeOptions& options)
{
    fb::Connection db;
    db.open(connectionString, credentials);
    UpgradeResult result;
    {
        // Reading the version and refusing other connections happen before the backup or any
        // change. This transaction is committed before the steps open their own.
        fb::Transaction tr(db);
        tr.start();
        result.from = readSchemaVersion(tr);
        refuseOtherConnections(tr);
        tr.commit();
    }
    result.kind = result.from.kind;
    // When options.steps is given, it replaces the kind's list and its last entry becomes the
    // target.
    const std::vector<UpgradeStep>& steps = options.steps ? *options.steps : upgradeSteps(result.kind);
    result.to = lastVersion(steps);
    const QString name = kindName(result.kind);
    // A database newer than the target is refused before any backup or write.
    if (result.from.version > result.to)
        throw UpgradeRefused(QStringLiteral("%1 %2 sürümünde; bu program en çok %3 sürümünü tanıyor. Programın yeni "
                                            "sürümünü kurunuz.")
                                 .arg(name, describeVersion(result.from))
                                 .arg(result.to));
    // Only a recorded version equal to the target returns here. An unrecorded database at the
    // target is still adopted, after which the loop runs no step.
    if (result.from.recorded && result.from.version == result.to) {
        say(options, QStringLiteral("%1 zaten %2 sürümünde.").arg(name).arg(result.to));
        return result;
    }

    if (options.backup) {
        result.backupFile = upgradeBackupFile(connectionString, options.backupDir);
        say(options, QStringLiteral("Yedek alınıyor: %1").arg(result.backupFile));
        fb::backupDatabase(connectionString, credentials, result.backupFile);
    }
    if (!result.from.recorded) {
        say(options, QStringLiteral("%1 sürüm kaydı öncesinden; şemasına göre %2 sürümünde.")
                         .arg(name)
                         .arg(result.from.version));
        adopt(db, result.from);
    }
    // Example: from 7 on the main list, steps 8, 9 and 10 run in that order. reached moves only
    // after a step has committed, so a failure names the last version truly reached.
    int reached = result.from.version;
    for (const UpgradeStep& step : steps) {
        if (step.version <= reached)
            continue;
        say(options, QStringLiteral("%1. adım: %2").arg(step.version).arg(step.what));
        try {
            runStep(db, step);
        } catch (const UpgradeRefused& e) {
            throw UpgradeRefused(QStringLiteral("%1 %2 sürümünde kaldı; %3. adım yapılmadı: %4")
                                     .arg(name)
                                     .arg(reached)
                                     .arg(step.version)
                                     .arg(e.message()));
        } catch (const fb::Error& e) {
            throw fb::Error(QStringLiteral("%1 %2 sürümünde kaldı; %3. adım yapılamadı: %4")
                                .arg(name)
                                .arg(reached)
                                .arg(step.version)
                                .arg(e.message()),
                            e.gdsCodes(), e.sqlCode());
        }
        reached = step.version;
        result.applied << QStringLiteral("%1: %2").arg(step.version).arg(step.what);
    }
    db.close();
    return result;
}

void requireUnique(fb::Transaction& tr, const QString& table, const QStringList& columns)
{
    const QString cols = columns.join(QStringLiteral(", "));
    // FIRST 10 keeps the message short: at most ten repeated value sets are listed, each as its
    // quoted values and row count, such as 'X' (2 satır).
    fb::Statement st(tr, QStringLiteral("SELECT FIRST 10 %1, COUNT(*) FROM %2 GROUP BY %1 HAVING COUNT(*) > 1")
                             .arg(cols, table));
    st.open();
    QStringList repeated;
    while (st.fetch()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << sqlValue(st.value(i));
        repeated << QStringLiteral("%1 (%2 satır)").arg(values.join(QStringLiteral(", "))).arg(st.value(columns.size()).toInt());
    }
    if (!repeated.isEmpty())
        throw UpgradeRefused(QStringLiteral("%1 tablosunda %2 tekrar eden değerler var: %3. Bunları düzeltip yükseltmeyi "
                                            "yeniden çalıştırınız.")
                                 .arg(table, cols, repeated.join(QStringLiteral("; "))));
}

void requireReferences(fb::Transaction& tr, const QString& table, const QString& column, const QString& parent,
                       const QString& parentColumn)
{
    // Collects distinct non-null child values with no matching parent row, at most ten. Nulls are
    // never reported.
    fb::Statement st(tr, QStringLiteral("SELECT FIRST 10 DISTINCT C.%2 FROM %1 C WHERE C.%2 IS NOT NULL AND NOT EXISTS "
                                        "(SELECT 1 FROM %3 P WHERE P.%4 = C.%2)")
                             .arg(table, column, parent, parentColumn));
    st.open();
    QStringList missing;
    while (st.fetch())
        missing << sqlValue(st.value(0));
    if (!missing.isEmpty())
        throw UpgradeRefused(QStringLiteral("%1.%2 değerlerinden bazıları %3 tablosunda yok: %4. Bunları düzeltip "
                                            "yükseltmeyi yeniden çalıştırınız.")
                                 .arg(table, column, parent, missing.join(QStringLiteral(", "))));
}

}  // namespace sv::data
