// What a waiter's phone does, as the table panel does it: one logged-in user with a data module
// of their own, the tables, a table's check and the operations on it. No widgets and no HTTP here:
// the server turns requests into these calls and their results into JSON.
#pragma once

#include "app/session.h"
#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace sv::waiter {

// The folder the server runs from: database.txt (its first line is the database), DB_AYAR.GDB
// (the settings every phone works with: printers, grouping, colours), servinola.conf, rapor/.
struct Workspace {
    QString folder;
    QString database;  // the first line of database.txt
    fb::Credentials credentials;

    // Reads the folder; throws fb::Error when database.txt cannot be read or is empty.
    static Workspace open(const QString& folder);
    QString settingsPath() const { return folder + QStringLiteral("/DB_AYAR.GDB"); }
};

// A data module on the workspace: its settings opened, the main database connected.
std::unique_ptr<data::Tdm> connectDataModule(const Workspace& workspace);

// "#rrggbb" of a stored colour (low byte red); a system colour (negative) gives fallback.
QString cssColour(int windowsColour, const QString& fallback);

// The tables as the panel paints them: id, name, state (1 free, 2 occupied, other kept as is),
// total, totalText, openedAt (ms since the epoch, occupied only), colour, textColour; ready when
// every kitchen ticket of the open check was bumped "Hazır" on a display.
QJsonArray readTables(data::Tdm& dm);

// The menu as the panel's group and product buttons have it (the panel's order), with each
// product's price and whether it asks for extras; the extras list (sn, text); and, when a new
// line needs its waiter ("Garson seçimi zorunlu"), waiterRequired and the waiters' names.
QJsonObject readMenu(data::Tdm& dm, data::WorkQueries& work);

// Stands the data module on table masaId with the table row, its open check and the lines read
// from the database now. False when the table does not exist.
bool selectTable(data::Tdm& dm, int masaId);

// The selected table and its check as the data module holds them: {table, check (null when the
// table is free), lines [{sn, productId, name, quantity, quantityText, amount, amountText,
// remark, toSend, extras}], total, totalText}.
QJsonObject checkView(data::Tdm& dm);

// --- kitchen displays

// The right to work a station's display: MUTFAK_EKRANI, or the administrator.
bool mayWorkDisplay(data::Tdm& dm);
// The stations that have a display: [{id, name, warn, late}] (minutes; 0 = never).
QJsonArray readDisplayStations(data::Tdm& dm);
// A display station's open tickets in the order sent: {station, tickets: [{id, table, waiter,
// sentAt, lines: [{name, quantity, text ("2 × ÜRÜN"), remark, cancelled}]}]}; an empty object
// when the station has no display.
QJsonObject readStationTickets(data::Tdm& dm, int station);
// "Hazır": the ticket leaves the display (only while it is open there); false when another
// screen bumped it first.
bool bumpTicket(data::Tdm& dm, int station, int fisId);
// "Geri Al": the station's last bumped ticket comes back; false when there is none.
bool recallTicket(data::Tdm& dm, int station);

// A request the program refuses, with the text the waiter sees and an HTTP status.
struct Refusal {
    int status = 409;
    QString message;
};

class HandheldSession {
public:
    // The login window's steps on a data module of this session's own. On success the session is
    // returned; otherwise result says why (its message is the login window's).
    static std::unique_ptr<HandheldSession> login(const Workspace& workspace, const QString& user,
                                                  const QString& password, app::LoginResult& result);
    ~HandheldSession();

    data::Tdm& dm() { return *dm_; }
    QString user() const { return user_; }
    // False when the user was deleted since the login.
    bool userStillExists();
    // The panel rights as the data module reads them now (a change by the administrator counts
    // from the next request).
    QJsonObject rights();

    // Each operation stands on the table first and answers with checkView afterwards. A refusal
    // throws Refusal; a database or printer error goes on as it is.
    QJsonObject view(int masaId);
    struct Added {
        QJsonObject check;
        int sn = 0;            // the line stored
        bool created = false;  // a new line (else an existing one raised)
        bool openExtras = false;
    };
    // With "Garson seçimi zorunlu" on, waiter names who serves the new line (a name of T_GARSON,
    // as the waiter window offers them); otherwise it is not used.
    Added addProduct(int masaId, int stokId, const QString& waiter = QString());
    QJsonObject addOne(int masaId, int sn);
    QJsonObject takeOne(int masaId, int sn);
    QJsonObject cancelLine(int masaId, int sn);
    enum class Remark { Var, Yok, Tumu, Temizle };
    // The extras ticked on the phone (T_EK_STOK keys) make the remark as the extras window does.
    QJsonObject setRemark(int masaId, int sn, Remark kind, const QList<int>& tickedExtras);
    // The kitchen ticket on the kitchen printer; returns the lines sent in "sent".
    QJsonObject kitchenTicket(int masaId);
    QJsonObject checkReceipt(int masaId);

private:
    HandheldSession() = default;
    std::unique_ptr<data::Tdm> dm_;
    std::unique_ptr<data::WorkQueries> work_;
    QString user_;

    // fresh: read the table, its check and lines now; otherwise only when another table was
    // selected (the operations read what they change from the database themselves).
    void standOn(int masaId, bool fresh = true);
    void needOpenCheck();
    void standOnLine(int masaId, int sn, bool fresh = true);
    void refresh();
};

}  // namespace sv::waiter
