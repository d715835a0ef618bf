#include "data/rights.h"

#include "data/datamodule.h"

namespace sv::data {

bool hasRight(Tdm& dm, const char* column)
{
    ds::Dataset* rights = dm.Q_KullaniciHareket;
    return rights->isActive() && !rights->isEmpty() && rights->hasField(QLatin1String(column)) &&
           rights->field(QLatin1String(column)).asString() == QLatin1String("True");
}

bool isAdministrator(Tdm& dm)
{
    return dm.flags.GirisDurum == 1 && dm.Q_Kullanici->isActive() &&
           dm.Q_Kullanici->field("KULLANICI_ID").asInteger() == 1;
}

}  // namespace sv::data
