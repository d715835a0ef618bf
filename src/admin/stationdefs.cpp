/*
 * Reads and changes the kitchen stations and each product group's station with direct SQL on the
 * main transaction. Each change first checks its input. It then runs its statements inside a
 * data::UnitOfWork and commits only as its last step. Any refusal goes through refuse, whose
 * exception leaves the commit unreached.
 */
#include "stationdefs.h"

#include "data/unitofwork.h"
#include "tables/stations.h"

#include <stdexcept>

namespace sv::admin {

namespace {

// Every refusal is a std::runtime_error carrying the message for the user.
[[noreturn]] void refuse(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The checked, trimmed definition.
StationDef checked(const StationDef& station)
{
    StationDef s = station;
    s.name = s.name.trimmed();
    s.printer = s.printer.trimmed();
    if (s.name.isEmpty())
        refuse(kStationNameEmpty);
    // For example, warning 10 with late 20 passes. Warning 0, a late value equal to the warning,
    // or a late value above 32767 is refused.
    if (s.warningMinutes < 1 || s.lateMinutes <= s.warningMinutes || s.lateMinutes > 32767)
        refuse(kStationMinutes);
    return s;
}

bool nameTaken(data::Tdm& dm, const QString& name, int exceptId)
{
    // Names are compared case-insensitively with UPPER on both sides, skipping row exceptId;
    // addStation passes 0 and updateStation passes the station's own id.
    fb::Statement q(dm.IBTransaction1, QStringLiteral("SELECT COUNT(*) FROM T_ISTASYON WHERE UPPER(ISTASYON) = UPPER(:D_AD) "
                                                      "AND ISTASYON_ID <> :D_ID"));
    q.setParameter(QStringLiteral("D_AD"), name);
    q.setParameter(QStringLiteral("D_ID"), exceptId);
    q.open();
    return q.fetch() && q.value(0).toInt() > 0;
}

void bindDefinition(fb::Statement& st, const StationDef& s)
{
    st.setParameter(QStringLiteral("D_AD"), s.name);
    // An empty printer is stored as NULL.
    st.setParameter(QStringLiteral("D_YAZICI"), s.printer.isEmpty() ? QVariant() : QVariant(s.printer));
    // EKRAN holds the text True or False, which stations compares against when it reads the row
    // back.
    st.setParameter(QStringLiteral("D_EKRAN"), s.display ? QStringLiteral("True") : QStringLiteral("False"));
    st.setParameter(QStringLiteral("D_UYARI"), s.warningMinutes);
    st.setParameter(QStringLiteral("D_GEC"), s.lateMinutes);
}

}  // namespace

std::vector<StationDef> stations(data::Tdm& dm)
{
    fb::Statement q(dm.IBTransaction1, QStringLiteral("SELECT ISTASYON_ID, ISTASYON, YAZICI, EKRAN, UYARI_DK, GEC_DK "
                                                      "FROM T_ISTASYON ORDER BY ISTASYON_ID"));
    q.open();
    std::vector<StationDef> out;
    while (q.fetch()) {
        StationDef s;
        s.id = q.value(0).toInt();
        s.name = q.value(1).toString();
        s.printer = q.value(2).toString();
        s.display = q.value(3).toString() == QLatin1String("True");
        // A NULL minutes column keeps the struct defaults, 10 and 20.
        if (!q.value(4).isNull())
            s.warningMinutes = q.value(4).toInt();
        if (!q.value(5).isNull())
            s.lateMinutes = q.value(5).toInt();
        out.push_back(s);
    }
    return out;
}

int addStation(data::Tdm& dm, const StationDef& station)
{
    const StationDef s = checked(station);
    data::UnitOfWork unit(dm.IBTransaction1);
    // The uniqueness check and the insert run on the same transaction, inside the unit.
    if (nameTaken(dm, s.name, 0))
        refuse(kStationNameTaken);
    // The id is drawn from the generator before the insert, so it can be both bound and returned.
    const int id = dm.IBTransaction1
                       .selectValue(QStringLiteral("SELECT NEXT VALUE FOR T_ISTASYON_ISTASYON_ID_GEN FROM RDB$DATABASE"))
                       .toInt();
    fb::Statement st(dm.IBTransaction1, QStringLiteral("INSERT INTO T_ISTASYON (ISTASYON_ID, ISTASYON, YAZICI, EKRAN, UYARI_DK, "
                                                       "GEC_DK) VALUES (:D_ID, :D_AD, :D_YAZICI, :D_EKRAN, :D_UYARI, :D_GEC)"));
    st.setParameter(QStringLiteral("D_ID"), id);
    bindDefinition(st, s);
    st.execute();
    unit.commit();
    return id;
}

void updateStation(data::Tdm& dm, const StationDef& station)
{
    const StationDef s = checked(station);
    data::UnitOfWork unit(dm.IBTransaction1);
    if (nameTaken(dm, s.name, s.id))
        refuse(kStationNameTaken);
    fb::Statement st(dm.IBTransaction1, QStringLiteral("UPDATE T_ISTASYON SET ISTASYON = :D_AD, YAZICI = :D_YAZICI, "
                                                       "EKRAN = :D_EKRAN, UYARI_DK = :D_UYARI, GEC_DK = :D_GEC "
                                                       "WHERE ISTASYON_ID = :D_ID"));
    st.setParameter(QStringLiteral("D_ID"), s.id);
    bindDefinition(st, s);
    // No row updated means the station was deleted in the meantime.
    if (st.execute() != 1)
        refuse(kStationGone);
    unit.commit();
}

void deleteStation(data::Tdm& dm, int stationId)
{
    // The kitchen is refused before any unit is started.
    if (stationId == tables::kKitchenStation)
        refuse(kKitchenNotDeletable);
    data::UnitOfWork unit(dm.IBTransaction1);
    // Groups are detached first, in the same unit, so none keeps the deleted id. groupStations
    // reads a NULL station as the kitchen.
    fb::Statement groups(dm.IBTransaction1, QStringLiteral("UPDATE T_GRUBU SET ISTASYON_ID = NULL WHERE ISTASYON_ID = :D_ID"));
    groups.setParameter(QStringLiteral("D_ID"), stationId);
    groups.execute();
    fb::Statement st(dm.IBTransaction1, QStringLiteral("DELETE FROM T_ISTASYON WHERE ISTASYON_ID = :D_ID"));
    st.setParameter(QStringLiteral("D_ID"), stationId);
    if (st.execute() != 1)
        refuse(kStationGone);
    unit.commit();
}

std::vector<GroupStation> groupStations(data::Tdm& dm)
{
    fb::Statement q(dm.IBTransaction1,
                    QStringLiteral("SELECT g.GRUBU_ID, g.GRUBU, s.ISTASYON_ID FROM T_GRUBU g "
                                   "LEFT JOIN T_ISTASYON s ON s.ISTASYON_ID = g.ISTASYON_ID ORDER BY g.GRUBU, g.GRUBU_ID"));
    q.open();
    std::vector<GroupStation> out;
    while (q.fetch())
        out.push_back({q.value(0).toInt(), q.value(1).toString(),
                       q.value(2).isNull() ? tables::kKitchenStation : q.value(2).toInt()});
    return out;
}

void setGroupStation(data::Tdm& dm, int groupId, int stationId)
{
    data::UnitOfWork unit(dm.IBTransaction1);
    fb::Statement there(dm.IBTransaction1, QStringLiteral("SELECT COUNT(*) FROM T_ISTASYON WHERE ISTASYON_ID = :D_ID"));
    there.setParameter(QStringLiteral("D_ID"), stationId);
    there.open();
    // The station must exist at this point, or the group is not touched.
    if (!there.fetch() || there.value(0).toInt() != 1)
        refuse(kStationGone);
    fb::Statement st(dm.IBTransaction1, QStringLiteral("UPDATE T_GRUBU SET ISTASYON_ID = :D_ISTASYON WHERE GRUBU_ID = :D_GRUBU"));
    st.setParameter(QStringLiteral("D_ISTASYON"), stationId);
    st.setParameter(QStringLiteral("D_GRUBU"), groupId);
    // No row updated means the group was deleted in the meantime.
    if (st.execute() != 1)
        refuse(kGroupGone);
    unit.commit();
}

}  // namespace sv::admin
