/*
 * Exact-bounds end-of-day window: the shared end-of-day dialog, with date fields showing hours and
 * minutes and both starting at the current date-time.
 */
#include "u_r_GunSonTime.h"

Tr_GunSonTime::Tr_GunSonTime(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TrGunSonuBase(dm, work, sv::reports::Bounds::Exact, parent)
{
    setObjectName(QStringLiteral("r_GunSonTime"));
    setWindowTitle(QStringLiteral("Gün Sonu Tarih+Saat"));
    const QDateTime now = QDateTime::currentDateTime();
    for (QDateTimeEdit* e : {cxDateEdit1, cxDateEdit2}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
        e->setDateTime(now);
    }
}
