/*
 * Turns the sales datasets and a few direct queries into the JSON a waiter's phone and a kitchen
 * display read, and runs the panel's order-entry steps for one logged-in user. Workspace::open and
 * connectDataModule prepare a data module; the free read functions walk datasets or statements row
 * by row into QJsonObjects and QJsonArrays. HandheldSession owns its own data module and work
 * queries. Each operation first stands Q_Masa on the requested table (standOn or standOnLine),
 * calls into tables::, refreshes the current row and answers with checkView. bumpTicket and
 * recallTicket change T_MUTFAK_FIS, notify tables::noticeTicketsChanged only when exactly one row
 * changed, and commit.
 */
#include "handheld.h"

#include "data/rights.h"
#include "data/workspace.h"
#include "platform/text/numbermask.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "tables/stations.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <cmath>

namespace sv::waiter {

// Only the first line of the database list counts, trimmed of spaces; later lines are ignored.
Workspace Workspace::open(const QString& folder)
{
    Workspace w;
    w.folder = folder;
    const QStringList lines = app::readDatabaseList(folder);
    // An empty list and a blank first line both throw, so a returned Workspace never has an empty
    // database.
    if (lines.isEmpty() || lines.first().trimmed().isEmpty())
        throw fb::Error(QStringLiteral("%1/database.txt: veritabanı yazılı değil").arg(folder));
    w.database = lines.first().trimmed();
    w.credentials = data::workstationCredentials(folder);
    return w;
}

// The settings and T_Dokunmatik are opened before connecting; tableObject and readMenu read
// colours and number masks from T_Dokunmatik. HandheldSession::login repeats the same first steps
// but leaves the connection to app::login.
std::unique_ptr<data::Tdm> connectDataModule(const Workspace& workspace)
{
    auto dm = std::make_unique<data::Tdm>(workspace.credentials);
    dm->setProgramFolder(workspace.folder);
    dm->openSettings(workspace.settingsPath());
    dm->T_Dokunmatik->open();
    dm->connectMain(workspace.database);
    return dm;
}

// Takes the stored value as 0x00BBGGRR, so its low byte becomes the first pair: 0x0000FF gives
// "#ff0000" and 0x123456 gives "#563412". Each channel is padded to two hex digits, so 0x000A00
// gives "#000a00".
QString cssColour(int windowsColour, const QString& fallback)
{
    if (windowsColour < 0)
        return fallback;
    const int r = windowsColour & 0xff, g = (windowsColour >> 8) & 0xff, b = (windowsColour >> 16) & 0xff;
    return QStringLiteral("#%1%2%3").arg(r, 2, 16, QLatin1Char('0')).arg(g, 2, 16, QLatin1Char('0')).arg(b, 2, 16, QLatin1Char('0'));
}

namespace {

// Rounds to whole cents, halves away from zero: 7.125 becomes 712.5, rounds to 713 and returns
// 7.13. A null value counts as 0.
double money(const QVariant& v)
{
    return std::round(v.toDouble() * 100) / 100;
}

// An invalid time, such as a null opening date, gives 0 instead of a meaningless epoch value.
qint64 epochMs(const QDateTime& t)
{
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

// One table in the shape readTables and checkView both send, so a single table's object can
// replace its entry in the cached list.
QJsonObject tableObject(data::Tdm& dm, int masaId, int state, const QString& name, const QVariant& total,
                        const QDateTime& opened, bool ready)
{
    // ready needs state 2 as well as the flag, so a table that is not occupied is never shown
    // ready, even if bumped tickets remain for it.
    QJsonObject t{{"id", masaId}, {"name", name}, {"state", state}, {"ready", state == 2 && ready}};
    data::Tdm::TableLook look;
    // the panel's colours; a state it does not paint keeps the free look here
    const bool painted = dm.tableLook(state, name, total, opened, look);
    // When tableLook paints nothing, the free-table colour MASA_ACIK_RENK is used; a negative
    // stored colour falls back to light grey.
    t["colour"] = cssColour(painted ? look.colour : dm.T_Dokunmatik->field("MASA_ACIK_RENK").asInteger(),
                            QStringLiteral("#e0e0e0"));
    t["textColour"] = cssColour(dm.T_Dokunmatik->field("MASA_FONT_RENK").asInteger(), QStringLiteral("#000000"));
    // Only occupied tables carry total, totalText and openedAt; readers must handle those keys
    // being absent.
    if (state == 2) {
        t["total"] = money(total);
        t["totalText"] = text::formatNumber(total.toDouble(), dm.dokunmatik("MASA_STRING"));
        t["openedAt"] = epochMs(opened);
    }
    return t;
}

}  // namespace

// One statement over every table, ordered by MASA_ID. Two reads of unchanged data therefore give
// equal arrays, which is what publishTables compares.
QJsonArray readTables(data::Tdm& dm)
{
    // the query the panel's repaint of every table runs
    fb::Statement q(dm.IBTransaction1,
                    QStringLiteral("SELECT MASA_ID, ACIK_KAPALI, MASA_ADI, TUTAR, ACILIS_TARIHI FROM T_MASA ORDER BY MASA_ID"));
    q.open();
    // Ready tables are read once for the whole list, not once per table.
    const QSet<int> ready = tables::readyTables(dm);
    QJsonArray tables;
    while (q.fetch())
        tables.append(tableObject(dm, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3),
                                  q.value(4).toDateTime(), ready.contains(q.value(0).toInt())));
    return tables;
}

// GrupStokAc fills work[4] with the groups and work[5] with the products. The products are walked
// from their first row for each group row, so each group's items are whatever products holds while
// that group is current.
QJsonObject readMenu(data::Tdm& dm, data::WorkQueries& work)
{
    data::Tdegiskenler(dm, work).GrupStokAc();
    ds::Dataset& groups = work[4];
    ds::Dataset& products = work[5];
    // The mask is set before displayText is read, so priceText follows STOK_STRING.
    products.setDisplayFormat(QStringLiteral("SATIS_FIYATI"), dm.dokunmatik("STOK_STRING"));
    QJsonArray groupList;
    // isEmpty is tested before eof on each pass, so an empty dataset gives an empty list.
    for (groups.first(); !groups.isEmpty() && !groups.eof(); groups.next()) {
        QJsonArray items;
        for (products.first(); !products.isEmpty() && !products.eof(); products.next())
            items.append(QJsonObject{{"id", products.field("STOK_ID").asInteger()},
                                     {"name", products.field("STOK_ADI").asString()},
                                     {"price", money(products.field("SATIS_FIYATI").value())},
                                     {"priceText", products.field("SATIS_FIYATI").displayText()},
                                     {"extras", products.field("EK_MENU").asString() == QLatin1String("True")}});
        groupList.append(QJsonObject{{"id", groups.field("GRUBU_ID").asInteger()},
                                     {"name", groups.field("GRUBU").asString()},
                                     {"products", items}});
    }
    // The caller's work queries are left closed. The server passes a local WorkQueries here, so
    // the session's own work_ is not disturbed.
    groups.close();
    products.close();
    QJsonArray extras;
    // Reopened so extras added since the last read appear.
    dm.Q_EkMenu->reopen();
    for (dm.Q_EkMenu->first(); !dm.Q_EkMenu->isEmpty() && !dm.Q_EkMenu->eof(); dm.Q_EkMenu->next())
        extras.append(QJsonObject{{"sn", dm.Q_EkMenu->field("SN").asInteger()},
                                  {"text", dm.Q_EkMenu->field("ACIKLAMA").asString()}});
    QJsonArray waiters;
    // The waiters are listed only when GARSON_OPSIYON is "True"; otherwise waiters stays an empty
    // array.
    const bool waiterRequired = dm.ayar("GARSON_OPSIYON") == QLatin1String("True");
    if (waiterRequired) {
        dm.Q_Garson->reopen();
        for (dm.Q_Garson->first(); !dm.Q_Garson->isEmpty() && !dm.Q_Garson->eof(); dm.Q_Garson->next())
            waiters.append(dm.Q_Garson->field("GARSON").asString());
        dm.Q_Garson->close();
    }
    return {{"groups", groupList}, {"extras", extras}, {"waiterRequired", waiterRequired}, {"waiters", waiters}};
}

// The sales datasets are opened on first use. An edit still open on the lines, the check or the
// table is cancelled, and then one of three ways is tried: refresh the current row, locate the
// row, or reopen the dataset at that id.
bool selectTable(data::Tdm& dm, int masaId)
{
    if (!dm.Q_Masa->isActive()) {
        data::WorkQueries work(dm);
        data::Tdegiskenler(dm, work).SatisTablolariAc();
    }
    // Any edit left from an earlier request is dropped before the move, so no unsaved change goes
    // along to this table.
    for (ds::Dataset* ds : {dm.Q_Stok_Hareket, dm.Q_Adisyon, dm.Q_Masa})
        if (ds->isEditing())
            ds->cancel();
    if (!dm.Q_Masa->isEmpty() && dm.Q_Masa->field("MASA_ID").asInteger() == masaId) {
        dm.Q_Masa->refreshCurrent();  // the row, its open check and the lines, read now
        return true;
    }
    if (dm.Q_Masa->locate(QStringLiteral("MASA_ID"), masaId))
        return true;  // moving re-reads the check and its lines
    dm.Q_Masa->reopenAt(QStringLiteral("MASA_ID"), masaId);  // a table added since
    // After reopenAt, the result is true only when the dataset really landed on masaId; an unknown
    // id gives false.
    return !dm.Q_Masa->isEmpty() && dm.Q_Masa->field("MASA_ID").asInteger() == masaId;
}

// Reads only what the data module currently holds, so the caller must first position Q_Masa with
// selectTable or standOn. The free case still sends every key, with a null check and a zero total.
QJsonObject checkView(data::Tdm& dm)
{
    ds::Dataset& masa = *dm.Q_Masa;
    QJsonObject view;
    const int masaId = masa.field("MASA_ID").asInteger();
    view["table"] = tableObject(dm, masaId, masa.field("ACIK_KAPALI").asInteger(), masa.field("MASA_ADI").asString(),
                                masa.field("TUTAR").value(), masa.field("ACILIS_TARIHI").asDateTime(),
                                !tables::readyTables(dm, masaId).isEmpty());
    // An inactive or empty Q_Adisyon both mean the table has no open check.
    const bool open = dm.Q_Adisyon->isActive() && !dm.Q_Adisyon->isEmpty();
    if (!open) {
        view["check"] = QJsonValue::Null;
        view["lines"] = QJsonArray();
        view["total"] = 0;
        view["totalText"] = QString();
        return view;
    }
    view["check"] = QJsonObject{{"id", dm.Q_Adisyon->field("ADISYON_ID").asInteger()},
                                {"openedAt", epochMs(dm.Q_Adisyon->field("TARIH").asDateTime())},
                                {"note", dm.Q_Adisyon->field("ACIKLAMA").asString()}};
    ds::Dataset& lines = *dm.Q_Stok_Hareket;
    // Every line is fetched first so recordCount covers them all, not only the rows fetched so
    // far.
    lines.fetchAll();
    // The current line is remembered and restored after the walk, so a later locate or line
    // operation starts where the panel left it. A current row of -1 is not restored.
    const int current = lines.currentRow();
    QJsonArray list;
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.moveTo(row);
        list.append(QJsonObject{{"sn", lines.field("SN").asInteger()},
                                {"productId", lines.field("STOK_ID").asInteger()},
                                {"name", lines.field("STOK_ADI").asString()},
                                {"quantity", lines.field("MIKTAR").asFloat()},
                                {"quantityText", lines.field("MIKTAR").displayText()},
                                {"amount", money(lines.field("ARA_TUTAR").value())},
                                {"amountText", lines.field("ARA_TUTAR").displayText()},
                                {"remark", lines.field("MUTFAK_ACIKLAMA").asString()},
                                {"toSend", lines.field("YAZDIR_KALAN").asFloat()},
                                {"extras", lines.field("EK_MENU").asString() == QLatin1String("True")}});
    }
    if (current >= 0 && current < lines.recordCount())
        lines.moveTo(current);
    view["lines"] = list;
    // When qry_Sum is inactive the total is null: money gives 0 and totalText is 0 formatted with
    // the fixed mask.
    const QVariant total = dm.qry_Sum->isActive() ? dm.qry_Sum->field("T_ARA_TUTAR").value() : QVariant();
    view["total"] = money(total);
    view["totalText"] = total.isNull() ? text::formatNumber(0, QStringLiteral("###,###,##0.00"))
                                       : dm.qry_Sum->field("T_ARA_TUTAR").displayText();
    return view;
}

// ------------------------------------------------------------------ kitchen displays

bool mayWorkDisplay(data::Tdm& dm)
{
    // The rights are reread on every call, so a right granted or removed counts from the next
    // request.
    dm.Q_KullaniciHareket->reopen();  // an administrator's change counts at once
    return data::isAdministrator(dm) || data::hasRight(dm, "MUTFAK_EKRANI");
}

// Only stations with EKRAN = 'True' are listed, in id order; readStationTickets uses this list to
// decide whether a station exists.
QJsonArray readDisplayStations(data::Tdm& dm)
{
    fb::Statement q(dm.IBTransaction1,
                    QStringLiteral("SELECT ISTASYON_ID, ISTASYON, UYARI_DK, GEC_DK FROM T_ISTASYON WHERE EKRAN = 'True' "
                                   "ORDER BY ISTASYON_ID"));
    q.open();
    QJsonArray stations;
    while (q.fetch())
        stations.append(QJsonObject{{"id", q.value(0).toInt()}, {"name", q.value(1).toString()},
                                    {"warn", q.value(2).toInt()}, {"late", q.value(3).toInt()}});
    return stations;
}

// Returns an empty object for a station that has no display; stationRequest uses that to answer
// 404. The query returns one row per ticket line, and the loop folds those rows back into tickets.
QJsonObject readStationTickets(data::Tdm& dm, int station)
{
    QJsonObject stationJson;
    for (const QJsonValue& s : readDisplayStations(dm))
        if (s.toObject().value(QStringLiteral("id")).toInt() == station)
            stationJson = s.toObject();
    if (stationJson.isEmpty())
        return {};
    fb::Statement q(dm.IBTransaction1,
                    QStringLiteral("SELECT f.FIS_ID, f.MASA_ADI, f.E_KULLANICI, f.TARIH, s.STOK_ADI, s.MIKTAR, "
                                   "s.MUTFAK_ACIKLAMA, s.IPTAL_ID FROM T_MUTFAK_FIS f "
                                   "JOIN T_MUTFAK_FIS_SATIR s ON s.FIS_ID = f.FIS_ID "
                                   "WHERE f.ISTASYON_ID = :D_ISTASYON AND f.HAZIR_TARIHI IS NULL "
                                   "ORDER BY f.TARIH, f.FIS_ID, s.SN"));
    // Only tickets not yet bumped, those with HAZIR_TARIHI null, are read.
    q.setParameter(QStringLiteral("D_ISTASYON"), station);
    q.open();
    QJsonArray tickets;
    QJsonObject ticket;
    QJsonArray lines;
    // Closes the ticket being built, attaching its lines, and starts over. On the first call the
    // ticket is still empty, so nothing is appended.
    auto flush = [&] {
        if (ticket.isEmpty())
            return;
        ticket["lines"] = lines;
        tickets.append(ticket);
        ticket = {};
        lines = {};
    };
    while (q.fetch()) {
        const int id = q.value(0).toInt();
        // The rows are sorted by time, then FIS_ID, then SN, so all lines of one ticket arrive
        // together; a new id ends the previous ticket.
        if (ticket.value(QStringLiteral("id")).toInt() != id) {
            flush();
            ticket = QJsonObject{{"id", id}, {"table", q.value(1).toString()}, {"waiter", q.value(2).toString()},
                                 {"sentAt", epochMs(q.value(3).toDateTime())}};
        }
        const double quantity = q.value(5).toDouble();
        lines.append(QJsonObject{{"name", q.value(4).toString()},
                                 {"quantity", quantity},
                                 {"text", text::formatNumber(quantity, QStringLiteral("#,##0.##")) + QStringLiteral(" × ") +
                                              q.value(4).toString()},
                                 {"remark", q.value(6).toString()},
                                 {"cancelled", q.value(7).toInt() == 2}});
    }
    // The last ticket has no following row to close it; with no rows at all, tickets stays empty.
    flush();
    return {{"station", stationJson}, {"tickets", tickets}};
}

// The WHERE clause also requires the station and an open ticket. A ticket already bumped, an
// unknown id or one from another station therefore changes 0 rows and gives false.
bool bumpTicket(data::Tdm& dm, int station, int fisId)
{
    fb::Statement st(dm.IBTransaction1,
                     QStringLiteral("UPDATE T_MUTFAK_FIS SET HAZIR_TARIHI = :D_NOW WHERE FIS_ID = :D_FIS "
                                    "AND ISTASYON_ID = :D_ISTASYON AND HAZIR_TARIHI IS NULL"));
    st.setParameter(QStringLiteral("D_NOW"), QDateTime::currentDateTime());
    st.setParameter(QStringLiteral("D_FIS"), fisId);
    st.setParameter(QStringLiteral("D_ISTASYON"), station);
    const int rows = st.execute();
    if (rows == 1)
        tables::noticeTicketsChanged(dm);  // the panels show the table's order ready, or no longer
    // The commit runs whether or not a row changed.
    dm.commitMain();
    return rows == 1;
}

// Brings back the most recently bumped ticket, with the larger FIS_ID winning a tie. Repeated
// calls bring earlier ones back one at a time until none is left, and then the call returns false.
bool recallTicket(data::Tdm& dm, int station)
{
    fb::Statement st(dm.IBTransaction1,
                     QStringLiteral("UPDATE T_MUTFAK_FIS SET HAZIR_TARIHI = NULL WHERE FIS_ID = "
                                    "(SELECT FIRST 1 FIS_ID FROM T_MUTFAK_FIS WHERE ISTASYON_ID = :D_ISTASYON "
                                    "AND HAZIR_TARIHI IS NOT NULL ORDER BY HAZIR_TARIHI DESC, FIS_ID DESC)"));
    st.setParameter(QStringLiteral("D_ISTASYON"), station);
    const int rows = st.execute();
    if (rows == 1)
        tables::noticeTicketsChanged(dm);  // the panels show the table's order ready, or no longer
    dm.commitMain();
    return rows == 1;
}

// ------------------------------------------------------------------ a session

std::unique_ptr<HandheldSession> HandheldSession::login(const Workspace& workspace, const QString& user,
                                                        const QString& password, app::LoginResult& result)
{
    // On a failed login the half-built session is destroyed by the unique_ptr when nullptr is
    // returned; result tells the caller why.
    std::unique_ptr<HandheldSession> s(new HandheldSession);
    s->dm_ = std::make_unique<data::Tdm>(workspace.credentials);
    s->dm_->setProgramFolder(workspace.folder);
    s->dm_->openSettings(workspace.settingsPath());
    s->dm_->T_Dokunmatik->open();
    result = app::login(*s->dm_, workspace.database, user, password);
    if (result.outcome != app::LoginResult::Outcome::LoggedIn)
        return nullptr;
    s->user_ = user;
    // The work queries are created only after app::login has connected the data module.
    s->work_ = std::make_unique<data::WorkQueries>(*s->dm_);
    // what the panel sets up when it is built and shown
    data::Tdegiskenler(*s->dm_, *s->work_).SatisTablolariAc();
    s->dm_->flags.HareketModu = 1;
    s->dm_->flags.ParcaModu = 1;
    return s;
}

HandheldSession::~HandheldSession()
{
    work_.reset();  // its statements go before the connection
}

// The check is run by id and then compared by name, so a deleted user and a changed user name both
// give false. The server calls this at most every 30 seconds per session.
bool HandheldSession::userStillExists()
{
    fb::Statement q(dm_->IBTransaction1,
                    QStringLiteral("SELECT KULLANICI_ADI FROM T_KULLANICI WHERE KULLANICI_ID = :D_ID"));
    q.setParameter(QStringLiteral("D_ID"), dm_->Q_Kullanici->field("KULLANICI_ID").value());
    q.open();
    const bool exists = q.fetch() && q.value(0).toString() == user_;
    q.close();
    return exists;
}

// The rights are reread so the phone sees an administrator's change on its next session request.
QJsonObject HandheldSession::rights()
{
    dm_->Q_KullaniciHareket->reopen();
    return {{"hareketIptal", data::hasRight(*dm_, "PANEL_HAREKETIPTAL")}};
}

// When fresh is false, the table is kept as it is if it is already current and not being edited;
// otherwise selectTable rereads it, and an unknown table becomes a 404 Refusal.
void HandheldSession::standOn(int masaId, bool fresh)
{
    if (!fresh && dm_->Q_Masa->isActive() && !dm_->Q_Masa->isEmpty() && !dm_->Q_Masa->isEditing() &&
        dm_->Q_Masa->field("MASA_ID").asInteger() == masaId)
        return;
    if (!selectTable(*dm_, masaId))
        throw Refusal{404, QStringLiteral("Masa bulunamadı")};
}

// An empty Q_Adisyon means the table has no open check, and the answer is 409 with the same text
// failure() gives for a closed check.
void HandheldSession::needOpenCheck()
{
    if (dm_->Q_Adisyon->isEmpty())
        throw Refusal{409, data::checkClosedText()};
}

// When not fresh, the table is reread only if the check is empty or the line is missing. When
// fresh, standOn has already reread everything, and a second missing line means it was removed:
// 409.
void HandheldSession::standOnLine(int masaId, int sn, bool fresh)
{
    standOn(masaId, fresh);
    if (!fresh && (dm_->Q_Adisyon->isEmpty() || !dm_->Q_Stok_Hareket->locate(QStringLiteral("SN"), sn)))
        standOn(masaId);  // a line another device added since we last read
    needOpenCheck();
    if (!dm_->Q_Stok_Hareket->locate(QStringLiteral("SN"), sn))
        throw Refusal{409, data::lineChangedText()};
}

void HandheldSession::refresh()
{
    dm_->Q_Masa->refreshCurrent();
}

QJsonObject HandheldSession::view(int masaId)
{
    standOn(masaId);
    return checkView(*dm_);
}

// The chosen waiter reaches the order entry through the pickWaiter hook. The product is checked
// against Q_Stok before the order entry runs.
HandheldSession::Added HandheldSession::addProduct(int masaId, int stokId, const QString& waiter)
{
    // "Garson seçimi zorunlu": the phone names the waiter the waiter window would have asked for
    if (dm_->ayar("GARSON_OPSIYON") == QLatin1String("True")) {
        fb::Statement known(dm_->IBTransaction1, QStringLiteral("SELECT COUNT(*) FROM T_GARSON WHERE GARSON = :D_GARSON"));
        known.setParameter(QStringLiteral("D_GARSON"), waiter);
        known.open();
        // An empty name is refused even if T_GARSON had a matching row.
        const bool found = known.fetch() && known.value(0).toInt() > 0 && !waiter.isEmpty();
        known.close();
        if (!found)
            throw Refusal{400, QStringLiteral("Lütfen garson seçiniz!")};
    }
    // The name is captured by value, so the hook does not depend on this call's argument after it
    // returns.
    dm_->hooks.pickWaiter = [waiter](data::Tdm&) { return waiter; };
    // The destructor clears the hook on every exit, including a Refusal or a database error, so a
    // later request on this session cannot pick up this waiter.
    struct Unhook {
        data::Tdm& dm;
        ~Unhook() { dm.hooks.pickWaiter = nullptr; }
    } unhook{*dm_};

    // a product button exists only for a product of the menu; a number from outside must too
    ds::Dataset& products = *dm_->Q_Stok;
    // A miss triggers one reopen to find a product added since the last read; a second miss is
    // refused.
    if (!products.locate(QStringLiteral("STOK_ID"), stokId)) {
        products.reopen();  // one added since
        if (!products.locate(QStringLiteral("STOK_ID"), stokId))
            throw Refusal{404, QStringLiteral("Stok Yok")};
    }
    standOn(masaId, false);  // the order entry reads the table's open check itself
    using Outcome = tables::AddResult::Outcome;
    const tables::AddResult r = tables::AddProductLine(*dm_, *work_, stokId, tables::AddVariant::Button);
    if (r.outcome == Outcome::SeveralChecks)
        throw Refusal{409, tables::severalChecksMessage(tables::AddVariant::Button)};
    if (r.outcome == Outcome::NoProduct)
        throw Refusal{404, QStringLiteral("Stok Yok")};
    Added added;
    // When the result carries no SN, the line the order entry left current is taken.
    added.sn = r.sn > 0 ? r.sn : dm_->Q_Stok_Hareket->field("SN").asInteger();
    // Any outcome that does not throw and is not Added means an existing line was raised.
    added.created = r.outcome == Outcome::Added;
    added.openExtras = r.openExtras;
    // The table row is refreshed before checkView, so the totals in the answer come from the
    // database after the change.
    refresh();
    added.check = checkView(*dm_);
    return added;
}

QJsonObject HandheldSession::addOne(int masaId, int sn)
{
    standOnLine(masaId, sn, false);  // relative: what another device did meanwhile stays
    tables::addOne(*dm_);
    refresh();
    return checkView(*dm_);
}

QJsonObject HandheldSession::takeOne(int masaId, int sn)
{
    standOnLine(masaId, sn, false);
    tables::takeOne(*dm_);
    refresh();
    return checkView(*dm_);
}

// The right is checked before the table is touched, so a refused cancel leaves the data module
// where it was.
QJsonObject HandheldSession::cancelLine(int masaId, int sn)
{
    // the right is read now: an administrator's change counts at once
    dm_->Q_KullaniciHareket->reopen();
    if (!data::hasRight(*dm_, "PANEL_HAREKETIPTAL"))
        throw Refusal{403, QStringLiteral("Bu işlem için yetkiniz yok.")};
    standOnLine(masaId, sn);
    tables::cancelLine(*dm_);
    refresh();
    return checkView(*dm_);
}

QJsonObject HandheldSession::setRemark(int masaId, int sn, Remark kind, const QList<int>& tickedExtras)
{
    // Tumu and Temizle ignore tickedExtras; Temizle leaves remark empty, which clears the line's
    // remark.
    standOnLine(masaId, sn);
    QString remark;
    if (kind == Remark::Tumu) {
        remark = tables::allExtrasRemark();
    } else if (kind != Remark::Temizle) {
        // the ticked remarks in the order of the list, as the extras window walks it
        QStringList ticked;
        ds::Dataset& list = *dm_->Q_EkMenu;
        list.reopen();
        // The remarks follow the list's order, not the phone's: with list rows of SN 3, 5 and 7
        // and ticked {7, 3}, the remark of 3 comes before that of 7. SNs not in the list are
        // ignored.
        for (list.first(); !list.isEmpty() && !list.eof(); list.next())
            if (tickedExtras.contains(list.field("SN").asInteger()))
                ticked << list.field("ACIKLAMA").asString();
        list.close();
        remark = tables::extrasRemark(ticked, kind == Remark::Var ? tables::Extras::Var : tables::Extras::Yok);
    }
    // the panel's line stays where it was: the extras list is not among the sales datasets
    dm_->Q_Stok_Hareket->locate(QStringLiteral("SN"), sn);
    tables::setKitchenRemark(*dm_, remark);
    refresh();
    return checkView(*dm_);
}

QJsonObject HandheldSession::kitchenTicket(int masaId)
{
    standOn(masaId);
    needOpenCheck();
    // a phone's second tap prints no empty ticket; what is to send is claimed by the ticket itself
    bool anything = false;
    ds::Dataset& lines = *dm_->Q_Stok_Hareket;
    // Values are read by row index, so the scan does not move the current line; the loop stops at
    // the first line with something left to send.
    const int toSend = lines.fieldIndex(QStringLiteral("YAZDIR_KALAN"));
    lines.fetchAll();
    for (int row = 0; row < lines.recordCount() && !anything; ++row)
        anything = lines.value(row, toSend).toDouble() > 0;
    // Nothing is printed when no line has YAZDIR_KALAN above 0, and sent is then 0.
    const int sent = anything ? tables::printKitchenTicket(*dm_) : 0;
    refresh();
    QJsonObject view = checkView(*dm_);
    view["sent"] = sent;
    return view;
}

QJsonObject HandheldSession::checkReceipt(int masaId)
{
    standOn(masaId);
    needOpenCheck();
    // No refresh follows the print; the view is what the data module holds.
    tables::printReceipt(*dm_, tables::Receipt::Adisyon);
    return checkView(*dm_);
}

}  // namespace sv::waiter
