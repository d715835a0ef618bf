// The data module: both connections, every shared dataset with its rules, and the hooks
// through which the rules reach the windows.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/fb/events.h"
#include "platform/fb/fb.h"
#include "reportframe.h"
#include "unitofwork.h"
#include "upgrade.h"
#include "u_Degiskenler.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace sv::data {

// The refusal of a change to a check that is no longer open (closed or cancelled elsewhere).
QString checkClosedText();
// Whether a database error is that refusal (the line rules of the database raise it).
bool isCheckClosed(const fb::Error& error);
// The refusal of a change to a line another workstation changed since it was read.
QString lineChangedText();

// A change refused because another workstation changed the rows first. Nothing was written,
// what the user sees was re-read, and the message tells them.
class Refused : public fb::Error {
public:
    explicit Refused(const QString& message) : fb::Error(message) {}
};

// What the rules need from the user interface; headless defaults do nothing.
struct Hooks {
    // Paint a table's button: Windows colour value and caption (the panel knows its buttons).
    std::function<void(int masaId, int colour, const QString& caption)> paintTableButton;
    // "Garson seçimi zorunlu": asks who serves a new line and returns the waiter's name. The
    // order entry asks before the line's unit starts, never while a unit holds rows.
    std::function<QString(Tdm& dm)> pickWaiter;
};

// Stops a timer (the panel's Timer1) for its life and starts it again afterwards if it was
// running: no tick re-reads what a window holds apart meanwhile.
class TimerPause {
public:
    explicit TimerPause(QTimer& timer) : timer_(timer), wasActive_(timer.isActive()) { timer_.stop(); }
    ~TimerPause()
    {
        if (wasActive_)
            timer_.start();
    }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    QTimer& timer_;
    bool wasActive_;
};

class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(const fb::Credentials& credentials = fb::Credentials::defaults(), QObject* parent = nullptr);
    ~Tdm() override;

    // --- connections
    fb::Connection IBDatabase1;   // main database
    fb::Connection IBDatabase2;   // this workstation's settings (DB_AYAR.GDB)
    // Stock documents (Q_Fatura and its lines) have a connection and transaction of their own on
    // the main database: saving a document commits only the document, abandoning it undoes only
    // the document, whatever other windows stored meanwhile; and what a document holds (its
    // rows, the connection's own stock and counter rows) never stands in a sale's way.
    fb::Connection IBDatabase3;
    fb::Transaction IBTransaction1{IBDatabase1};
    fb::Transaction IBTransaction2{IBDatabase2};
    fb::Transaction IBTransaction3{IBDatabase3};
    const fb::Credentials& credentials() const { return credentials_; }

    // Whether the document connection holds work not yet saved (FaturaModu 2): a document or a
    // line inserted or changed (the rules of Q_Fatura and Q_FaturaHareket, or a document
    // operation's own statement, which says so with documentChanged()) since IBTransaction3 last
    // committed or rolled back through commitDocument() or rollbackDocument(). It is the state of
    // that transaction, not a mode a window leaves behind: it ends with the work it describes.
    bool documentNotSaved() const { return documentNotSaved_; }
    void documentChanged() { documentNotSaved_ = true; }
    // The document transaction's work made durable, or undone (both keeping the context); either
    // way nothing of a document is pending afterwards.
    void commitDocument();
    void rollbackDocument();

    // Opens the settings database and its settings row (T_Ayar), and reads its schema version.
    void openSettings(const QString& path);
    void closeSettings();
    // (Re)connects the main database (the sales connection and the documents' one). Disconnecting
    // commits the sales work and undoes a document not saved; datasets are closed first. Reads the
    // schema version; the connect-time housekeeping (folding the partial sums) writes only to a
    // database of the program's own version.
    void connectMain(const QString& connectionString);
    void disconnectMain();
    // The schema versions of the connected databases, as read when they were connected (a
    // database whose version cannot be told reads as version 0, not recorded). The program
    // writes only to databases whose version is current (data::isCurrent).
    const SchemaVersion& mainSchema() const { return mainSchema_; }
    const SchemaVersion& settingsSchema() const { return settingsSchema_; }

    // Commit keeping the context: durable and visible to other workstations. Inside an open
    // UnitOfWork this joins the unit, which commits at its end.
    void commitMain();
    void commitSettings() { IBTransaction2.commitRetaining(); }
    // One stored setting: the settings row (T_Ayar; T_Dokunmatik for the touch panel's) put into
    // edit mode, `values` written (none: what its bound controls put in it), posted and committed.
    // writeSettings leaves the commit to a later one (the period a report hands its template).
    using SettingValues = std::initializer_list<std::pair<QString, QVariant>>;
    void storeSettings(SettingValues values = {});
    void storeTouchSettings(SettingValues values = {});
    void writeSettings(SettingValues values = {});

    Flags flags;
    Hooks hooks;
    ReportFrame Report{*this};  // templates in <program folder>/rapor
    // The folder the program runs from (templates, pictures, grid layouts).
    QString programFolder() const { return programFolder_; }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    QTimer Timer1;   // the panel's once-a-second tick; started by the table panel
    qint64 TimerSayac = 0;   // ticks since start, never reset
    // Other workstations' part of the change counter as of our last re-read of the sales data.
    qint64 foreignChangesSeen = 0;

    // --- main connection
    ds::Dataset *Q_Masa, *Q_Stok, *Q_Stok_Hareket, *qry_Sum, *IBQuery1, *Q_Adisyon, *Q_Kasa,
        *Q_Adisyon_2, *Q_Stok_Hareket_2, *qry_Sum_2, *qry_Adisyon, *qry_StokHareket, *Q_Kasa_Hareket,
        *Q_Cari, *qry_Cari_Hareket, *Q_Banka, *Q_Banka_Hareket, *Q_EkMenu, *Q_Garson, *Q_Grubu,
        *T_Numarator, *Q_GelirGider, *Q_CariKasa, *Q_CariBanka, *Q_CariDekont, *Q_Birim,
        *Q_MasaControl, *Q_Fatura, *Q_FaturaHareket, *qryStokHareket, *Q_Kullanici,
        *Q_KullaniciHareket,
        // what the kitchen ticket sends: the check's valid lines and the units of it paid on a
        // sub-check before they were sent (parameters D_ADISYON_ID, D_ADISYON_ID2: the check)
        *qry_MutfakHareket;
    // --- settings connection
    ds::Dataset *T_Dokunmatik, *T_Ayar;

    // Every dataset of the main connection, in definition order.
    const std::vector<ds::Dataset*>& mainDatasets() const { return main_; }

    // Settings as the rules read them.
    QString ayar(const char* column) const;
    QString dokunmatik(const char* column) const;

    // The caption and colour an occupied or free table shows; false for any other state.
    struct TableLook {
        int colour = 0;
        QString caption;
    };
    bool tableLook(int acikKapali, const QString& masaAdi, const QVariant& tutar,
                   const QDateTime& acilis, TableLook& look) const;
    // Paints one table's button through the hook (nothing for another state or no panel).
    void paintTable(int masaId, int acikKapali, const QString& masaAdi, const QVariant& tutar,
                    const QDateTime& acilis);
    // Paints the selected table's button (Q_Masa's row) as that row says.
    void paintCurrentTable();
    // Other workstations' part of the change counter, read now.
    qint64 readForeignChanges();

    // What follows a stored line of the current check (the rule after a post of Q_Stok_Hareket):
    // the table's total and button, the change counter taken as our own, and the commit unless
    // commits are held. Operations that change a line with their own statement call it too.
    void afterLineStored();

    // While on, a sales change another workstation commits (the database's SV_SATIS event)
    // raises salesChanged() at once, a burst of commits only once. Without events (a database
    // without the trigger, a closed event port) nothing is raised and the timed check remains.
    void listenForSalesChanges(bool on);
    bool listensForSalesChanges() const { return salesEvents_ != nullptr; }

    // After the connection to the server was lost (fb::Error::isConnectionLost): attaches every
    // connection of the module again (the main one, the documents' one and the settings one),
    // re-opens the datasets that were open (ours and any other on our transactions, standing on
    // the rows they stood on) and listens for change notices again if it did. What was not
    // committed is gone: a row being entered, a stock document not saved; lostWork() names it.
    // Throws fb::Error while the server is still away; call it again later (what was open is
    // remembered until an attempt succeeds). Emits reconnected() on success.
    void reconnect();
    // What the last connection loss took with it: the datasets whose row was being entered or
    // changed, and "Q_Fatura" for a stock document not saved (its window has to end: the
    // document is gone). Empty when nothing was lost.
    const QStringList& lostWork() const { return lostWork_; }

signals:
    void tick();
    void salesChanged();
    // A change notice found the connection gone (the next database call would fail too); the
    // reason is the server's message.
    void connectionLost(const QString& reason);
    // reconnect() succeeded: what the windows show may have changed meanwhile.
    void reconnected();

private:
    fb::Credentials credentials_;
    SchemaVersion mainSchema_{DatabaseKind::Main, 0, false};
    SchemaVersion settingsSchema_{DatabaseKind::Settings, 0, false};
    std::unique_ptr<fb::EventListener> salesEvents_;
    QTimer salesBurst_;  // gathers a burst of deliveries into one salesChanged()
    QString programFolder_;
    std::vector<ds::Dataset*> main_;
    // What reconnect() opens again, gathered when the loss was first handled.
    struct Reopen {
        QPointer<ds::Dataset> dataset;
        QString column;  // the first column, to stand on the same row
        QVariant value;
    };
    std::optional<std::vector<Reopen>> reopen_;
    bool relisten_ = false;
    QStringList lostWork_;
    bool documentNotSaved_ = false;

    void salesNoticesBroken(const QString& reason);

    ds::Dataset* make(const QString& name, ds::Kind kind, fb::Transaction& tr, const QString& sql);
    void defineMain();
    void defineRules();
};

}  // namespace sv::data
