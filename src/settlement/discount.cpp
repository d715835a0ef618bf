#include "discount.h"

#include "data/retry.h"

#include "platform/text/amount.h"

namespace sv::settlement {

std::optional<DiscountKind> discountKindOf(const QString& setting)
{
    if (setting == QLatin1String("Tutar"))
        return DiscountKind::Amount;
    if (setting == QStringLiteral("Yüzde"))
        return DiscountKind::Percent;
    return std::nullopt;
}

QString discountMessage(DiscountResult::Outcome outcome)
{
    switch (outcome) {
    case DiscountResult::Outcome::NoValue: return QStringLiteral("Lütfen değer giriniz!");
    case DiscountResult::Outcome::NoKind: return QStringLiteral("Lütfen bir opsiyon seçiniz!");
    case DiscountResult::Outcome::NotANumber: return QStringLiteral("Girilen değer bir sayı değil!");
    case DiscountResult::Outcome::NoDue: return QStringLiteral("Adisyon tutarı sıfır: tutar olarak iskonto yapılamaz!");
    case DiscountResult::Outcome::NotOpen: return data::checkClosedText();
    case DiscountResult::Outcome::Applied: break;
    }
    return {};
}

QString discountMessageTitle(DiscountResult::Outcome outcome)
{
    return outcome == DiscountResult::Outcome::NoKind ? QStringLiteral("%..Value") : QString();
}

namespace {

// Each line's discount is rounded to the kuruş; their sum may then miss the typed amount by a
// kuruş or two. The largest line takes the difference, so the discount is what was typed.
void settleKurus(fb::Transaction& tr, const QVariant& adisyonId, double typed)
{
    fb::Statement sum(tr, QStringLiteral("SELECT SUM(ISKONTO_TUTAR) FROM T_STOK_HAREKET "
                                         "WHERE ADISYON_ID = :D_ADISYON_ID AND IPTAL_ID = 1"));
    sum.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
    sum.open();
    const double given = sum.fetch() ? sum.value(0).toDouble() : 0.0;
    sum.close();
    const double rest = text::roundToKurus(typed - given);
    if (rest == 0)
        return;
    fb::Statement largest(tr, QStringLiteral("SELECT FIRST 1 SN, TUTAR, ISKONTO_TUTAR FROM T_STOK_HAREKET "
                                             "WHERE ADISYON_ID = :D_ADISYON_ID AND IPTAL_ID = 1 AND TUTAR > 0 "
                                             "ORDER BY TUTAR DESC, SN"));
    largest.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
    largest.open();
    if (!largest.fetch())
        return;
    const QVariant sn = largest.value(0);
    const double tutar = largest.value(1).toDouble(), iskonto = largest.value(2).toDouble();
    largest.close();
    fb::Statement line(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET ISKONTO = :D_ISKONTO WHERE SN = :D_SN"));
    line.setParameter(QStringLiteral("D_ISKONTO"), (iskonto + rest) * 100 / tutar);
    line.setParameter(QStringLiteral("D_SN"), sn);
    line.execute();
}

}  // namespace

namespace {

DiscountResult applyDiscountOnce(data::Tdm& dm, const QString& typed, std::optional<DiscountKind> kind,
                                 const QVariant& adisyonId)
{
    DiscountResult result;
    if (typed.trimmed().isEmpty()) {
        result.outcome = DiscountResult::Outcome::NoValue;
        return result;
    }
    // an amount is money (whole kuruş); a percentage may have more decimals
    const std::optional<double> value =
        kind && *kind == DiscountKind::Amount ? text::parseMoney(typed) : text::parseAmount(typed);
    if (!value) {
        result.outcome = DiscountResult::Outcome::NotANumber;
        return result;
    }
    if (!kind) {
        result.outcome = DiscountResult::Outcome::NoKind;
        return result;
    }
    fb::Transaction& tr = dm.IBTransaction1;
    data::UnitOfWork unit(tr);
    try {
        // Only a check still open; holding its row keeps lines from arriving while it changes.
        fb::Statement hold(tr, QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI "
                                              "WHERE ADISYON_ID = :D_ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"));
        hold.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
        if (adisyonId.isNull() || hold.execute() != 1) {
            unit.rollback();
            dm.Q_Masa->refreshCurrent();
            result.outcome = DiscountResult::Outcome::NotOpen;
            return result;
        }
        result.percent = *value;
        if (*kind == DiscountKind::Amount) {
            // the gross total, before any discount: the discount then equals what was typed
            fb::Statement gross(tr, QStringLiteral("SELECT SUM(TUTAR) FROM T_STOK_HAREKET "
                                                   "WHERE ADISYON_ID = :D_ADISYON_ID AND IPTAL_ID = 1"));
            gross.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
            gross.open();
            const double total = gross.fetch() ? gross.value(0).toDouble() : 0.0;
            gross.close();
            if (total == 0) {
                unit.rollback();
                result.outcome = DiscountResult::Outcome::NoDue;
                return result;
            }
            result.percent = *value * 100 / total;
        }
        fb::Statement lines(tr, QStringLiteral("UPDATE T_STOK_HAREKET SET ISKONTO = :D_ISKONTO "
                                               "WHERE ADISYON_ID = :D_ADISYON_ID AND IPTAL_ID = 1"));
        lines.setParameter(QStringLiteral("D_ISKONTO"), result.percent);
        lines.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
        lines.execute();
        if (*kind == DiscountKind::Amount)
            settleKurus(tr, adisyonId, *value);
        // the lines and sums as stored, then the table's total and button as after any line
        dm.Q_Stok_Hareket->reopen();
        dm.afterLineStored();
        unit.commit();
    } catch (...) {
        if (unit.isOutermost()) {
            unit.rollback();
            try {
                dm.Q_Masa->refreshCurrent();
            } catch (...) {
            }
        }
        throw;
    }
    return result;
}

}  // namespace

DiscountResult applyDiscount(data::Tdm& dm, const QString& typed, std::optional<DiscountKind> kind)
{
    // safe to repeat: the check is held and its sums re-read inside the unit, and the lines get
    // the typed discount, nothing read before
    // the check the user sees now; a try that failed re-read the panel, the next one changes
    // this same check or finds it closed
    ds::Dataset& check = *dm.Q_Adisyon;
    const QVariant adisyonId = check.isActive() && !check.isEmpty() ? check.field("ADISYON_ID").value() : QVariant();
    return data::retryOnLockConflict(dm.IBTransaction1, [&] { return applyDiscountOnce(dm, typed, kind, adisyonId); });
}

}  // namespace sv::settlement
