/*
 * Table-driven checks of the text helpers: number masks, amount and money parsing, rounding to
 * kuruş, plain amounts and Turkish case mapping. Each *_data slot fills rows, and Qt Test feeds
 * them one by one to the slot of the same name, where QFETCH reads the columns. Most cases pass a
 * locale explicitly. defaultLocaleIsTheWorkstations is the one that changes the workstation locale
 * and the process default, and it restores both before returning. Nothing here needs widgets, so
 * the suite runs without a QApplication.
 */
#include "platform/text/amount.h"
#include "platform/text/numbermask.h"
#include "platform/text/turkishcase.h"
#include "platform/text/workstation.h"

#include <QtTest>

#include <optional>

using namespace sv::text;

namespace {
// These are file-local locales. Turkish uses a comma for decimals and a dot for grouping, English
// the reverse.
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
const QLocale english(QLocale::English, QLocale::UnitedStates);
}  // namespace

class TextTest : public QObject {
    Q_OBJECT
private slots:
    void masks_data();
    void masks();
    void masksFollowTheLocale();
    void defaultLocaleIsTheWorkstations();
    void parse_data();
    void parse();
    void parseInEnglish_data();
    void parseInEnglish();
    void money_data();
    void money();
    void kurus();
    void turkishCase_data();
    void turkishCase();
};

// In a mask, # is an optional digit, 0 a required digit, the comma a group mark and the point the
// decimal point, while anything else is literal. The output uses the locale's own signs. So
// "###,###,##0.00" is written English-style yet gives "1.234.567,89" in Turkish.
void TextTest::masks_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");

    QTest::newRow("total") << 12.5 << "###,###,##0.00" << "12,50";
    QTest::newRow("total grouped") << 1234567.891 << "###,###,##0.00" << "1.234.567,89";
    QTest::newRow("suffix TL") << 1234.5 << "###,###,##0.00TL" << "1.234,50TL";
    QTest::newRow("suffix TL small") << 0.5 << "###,###,##0.00TL" << "0,50TL";
    QTest::newRow("minutes") << 1234.0 << "###,###dk." << "1.234dk.";
    // 7.5 under a mask with no decimal places rounds half away from zero, giving 8.
    QTest::newRow("minutes rounded") << 7.5 << "###,###dk." << "8dk.";
    QTest::newRow("minutes zero") << 0.0 << "###,###dk." << "0dk.";
    QTest::newRow("all-# zero") << 0.0 << "###,###" << "0";
    QTest::newRow("prefix") << 5.0 << "TL ##0.00" << "TL 5,00";
    QTest::newRow("negative") << -1234.5 << "###,###,##0.00" << "-1.234,50";
    QTest::newRow("negative with prefix") << -5.0 << "TL ##0.00" << "-TL 5,00";
    // -0.004 rounds to zero and the sign is dropped, so the result is never "-0,00".
    QTest::newRow("negative to zero") << -0.004 << "###,###,##0.00" << "0,00";
    QTest::newRow("negative to zero, no decimals") << -0.4 << "#,##0" << "0";
    QTest::newRow("half up") << 2.675 << "0.00" << "2,68";
    // 1.005 and 2.675 are stored as doubles slightly below the half. They still round up, because
    // rounding follows the decimal value, not the binary one.
    QTest::newRow("half up 1.005") << 1.005 << "0.00" << "1,01";
    QTest::newRow("half up 0.285") << 0.285 << "0.00" << "0,29";
    QTest::newRow("below half") << 2.674 << "0.00" << "2,67";
    QTest::newRow("half away from zero, negative") << -2.5 << "0" << "-3";
    QTest::newRow("half away from zero, -2.675") << -2.675 << "0.00" << "-2,68";
    // Rounding 999.995 carries through every nine to 1000.00, which then gains a group mark.
    QTest::newRow("carry through nines") << 999.995 << "###,##0.00" << "1.000,00";
    // 0.1 + 0.2 is 0.30000000000000004 as a double, and the noise must not show.
    QTest::newRow("computed noise") << 0.1 + 0.2 << "0.00" << "0,30";
    QTest::newRow("no grouping") << 1234567.891 << "0.00" << "1234567,89";
    QTest::newRow("three decimals") << 1.5 << "0.000" << "1,500";
    // With # after the point, trailing zeros drop, and for a whole number so does the decimal
    // sign, so 2.0 gives "2".
    QTest::newRow("optional decimals") << 1.5 << "#.##" << "1,5";
    QTest::newRow("optional decimals, integer") << 2.0 << "#.##" << "2";
    QTest::newRow("optional decimals, zero") << 0.0 << "#.##" << "0";
    QTest::newRow("optional decimals, below one") << 0.5 << "#.##" << "0,5";
    QTest::newRow("optional decimals rounded") << 1.999 << "#.##" << "2";
    QTest::newRow("required then optional") << 1.5 << "0.0#" << "1,5";
    QTest::newRow("required then optional, more") << 1.256 << "0.0#" << "1,26";
    QTest::newRow("leading zeros") << 7.0 << "000" << "007";
    // Digits beyond the mask's places go into the first place, and grouping continues over them.
    QTest::newRow("surplus digits to first place") << 1234567.0 << "#,##0" << "1.234.567";
    // A literal between digit places splits the number: 1234 spread over "00-00" gives "12-34".
    QTest::newRow("literal inside digits") << 1234.0 << "00-00" << "12-34";
    // With no integer place, a value below one shows no integer digit, but 3.25 still shows its 3.
    QTest::newRow("decimals only") << 0.5 << ".00" << ",50";
    QTest::newRow("decimals only, above one") << 3.25 << ".00" << "3,25";
    // Only the first point is the decimal point; the second is copied as a literal.
    QTest::newRow("second point is literal") << 1.5 << "0.0.x" << "1,5.x";
    QTest::newRow("big") << 123456789012.0 << "###,###,##0" << "123.456.789.012";
    // An empty mask gives the shortest form with the locale's decimal sign and no grouping.
    QTest::newRow("empty mask") << 1234.5 << "" << "1234,5";
    QTest::newRow("empty mask, integer") << 12.0 << "" << "12";
    QTest::newRow("empty mask, negative") << -0.25 << "" << "-0,25";
    QTest::newRow("empty mask, noise") << 0.1 + 0.2 << "" << "0,3";
}

void TextTest::masks()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(formatNumber(value, mask, turkish), expected);
}

void TextTest::masksFollowTheLocale()
{
    QCOMPARE(formatNumber(1234567.891, "###,###,##0.00TL", english), QStringLiteral("1,234,567.89TL"));
    QCOMPARE(formatNumber(1234, "###,###dk.", english), QStringLiteral("1,234dk."));
}

// Results are captured first and compared only after resetWorkstationLocale. This keeps a failed
// comparison from leaving the English locale set for later cases.
void TextTest::defaultLocaleIsTheWorkstations()
{
    setWorkstationLocale(english);
    const QString inEnglish = formatNumber(1234.5, "#,##0.00");
    const std::optional<double> readInEnglish = parseAmount("1,234.5");
    setWorkstationLocale(turkish);
    const QString inTurkish = formatNumber(1234.5, "#,##0.00");
    resetWorkstationLocale();
    QCOMPARE(inEnglish, QStringLiteral("1,234.50"));
    QCOMPARE(readInEnglish, std::optional<double>(1234.5));
    QCOMPARE(inTurkish, QStringLiteral("1.234,50"));
    // a system without Turkish regional settings (C/POSIX on a fresh install, or another
    // language) still shows the program's Turkish numbers
    const QLocale system;
    // With the process default set to C or English, calls without a locale still format and parse
    // the Turkish way.
    for (const QLocale& l : {QLocale::c(), english}) {
        QLocale::setDefault(l);
        QCOMPARE(formatNumber(1234.5, "###,###,##0.00"), QStringLiteral("1.234,50"));
        QCOMPARE(parseAmount("1.234,5"), std::optional<double>(1234.5));
    }
    // Once the process default is Turkish, workstationLocale() reports Turkish. The original
    // default is restored afterwards.
    QLocale::setDefault(turkish);
    QCOMPARE(workstationLocale(), turkish);
    QLocale::setDefault(system);
}

void TextTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    const std::optional<double> none;

    QTest::newRow("integer") << "12" << std::optional<double>(12);
    QTest::newRow("decimal comma") << "12,5" << std::optional<double>(12.5);
    QTest::newRow("grouped") << "1.234,50" << std::optional<double>(1234.5);
    QTest::newRow("grouped twice") << "1.234.567" << std::optional<double>(1234567);
    QTest::newRow("spaces") << "  7,25 " << std::optional<double>(7.25);
    QTest::newRow("minus") << "-3,5" << std::optional<double>(-3.5);
    // Keypad forms are accepted: a comma at the end or at the start reads as 5 and 0.5.
    QTest::newRow("keypad trailing comma") << "5," << std::optional<double>(5);
    QTest::newRow("keypad leading comma") << ",5" << std::optional<double>(0.5);
    // A dot is a decimal point unless exactly three digits follow it. "2.5" and "1.50" are
    // decimals, "1.234" is a thousand group, and "1.2345" is a decimal again.
    QTest::newRow("dot as decimal point") << "2.5" << std::optional<double>(2.5);
    QTest::newRow("dot with two decimals") << "1.50" << std::optional<double>(1.5);
    QTest::newRow("dot with three digits is grouping") << "1.234" << std::optional<double>(1234);
    QTest::newRow("dot with four digits") << "1.2345" << std::optional<double>(1.2345);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blank") << "   " << none;
    QTest::newRow("minus alone") << "-" << none;
    QTest::newRow("comma alone") << "," << none;
    QTest::newRow("letters") << "12a" << none;
    QTest::newRow("two commas") << "1,2,3" << none;
    // Groups between dots must be three digits wide, so "12.34.567" gives no value.
    QTest::newRow("misplaced grouping") << "12.34.567" << none;
    // A dot after the decimal comma is refused, so English-style "1,234.5" gives no value in
    // Turkish.
    QTest::newRow("grouping in the fraction") << "1,234.5" << none;
    QTest::newRow("double minus") << "--5" << none;
    QTest::newRow("inner space") << "1 234" << none;
    QTest::newRow("exponent") << "1e5" << none;
    QTest::newRow("plus") << "+5" << none;
}

void TextTest::parse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(parseAmount(text, turkish), expected);
}

void TextTest::parseInEnglish_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("decimal point") << "2.5" << std::optional<double>(2.5);
    QTest::newRow("grouped") << "1,234.5" << std::optional<double>(1234.5);
    // In English the comma is never a decimal sign, so "2,5" gives no value instead of 2.5.
    QTest::newRow("comma is not a decimal point") << "2,5" << std::optional<double>();
}

void TextTest::parseInEnglish()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(parseAmount(text, english), expected);
}

void TextTest::turkishCase_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("dotted and dotless") << QString::fromUtf8("istanbul ırmak") << QString::fromUtf8("İSTANBUL IRMAK");
    QTest::newRow("other letters") << QString::fromUtf8("çğöşü") << QString::fromUtf8("ÇĞÖŞÜ");
    QTest::newRow("digits and signs") << QString::fromUtf8("çay 2 bardak!") << QString::fromUtf8("ÇAY 2 BARDAK!");
}

void TextTest::turkishCase()
{
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    // Both directions are checked. The dotted pair i/İ and the dotless pair ı/I must map to each
    // other, which default Unicode casing does not do.
    QCOMPARE(turkishUpper(lower), upper);
    QCOMPARE(turkishLower(upper), lower);
}

void TextTest::money_data()
{
    // a typed amount of money is stored exactly or refused
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    const std::optional<double> none;
    QTest::newRow("grouped with kuruş") << "1.250,50" << std::optional<double>(1250.5);
    QTest::newRow("one decimal") << "1250,5" << std::optional<double>(1250.5);
    QTest::newRow("whole") << "1250" << std::optional<double>(1250);
    QTest::newRow("keypad dot") << "12.5" << std::optional<double>(12.5);
    QTest::newRow("negative") << "-0,05" << std::optional<double>(-0.05);
    QTest::newRow("two commas") << "125,,5" << none;
    QTest::newRow("English form") << "1,250.50" << none;
    QTest::newRow("letters") << "abc" << none;
    // "12,345" has three decimals, finer than a kuruş, so it is refused instead of rounded.
    QTest::newRow("a fraction of a kuruş") << "12,345" << none;
    QTest::newRow("empty") << "" << none;
}

void TextTest::money()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(parseMoney(text, turkish), expected);
}

void TextTest::kurus()
{
    // half away from zero on the decimal value, whatever the binary double says
    QCOMPARE(roundToKurus(1.235), 1.24);
    QCOMPARE(roundToKurus(-1.235), -1.24);
    QCOMPARE(roundToKurus(2.675), 2.68);
    QCOMPARE(roundToKurus(11.115), 11.12);
    // Products and sums carrying binary noise round as their decimal value would: 0.1 + 0.2 gives
    // 0.3.
    QCOMPARE(roundToKurus(12.35 * 0.1), 1.24);
    QCOMPARE(roundToKurus(0.1 + 0.2), 0.3);
    // 100 / 3 is 33.333…, which rounds down to 33.33.
    QCOMPARE(roundToKurus(100.0 / 3), 33.33);
    // an entry's suggestion is a plain number: editing "1300" to "130" never means 1,30
    QCOMPARE(plainAmount(1300, turkish), QString("1300"));
    QCOMPARE(plainAmount(12.5, turkish), QString("12,5"));
    QCOMPARE(plainAmount(1234.56, turkish), QString("1234,56"));
}

// QTEST_APPLESS_MAIN runs the slots without creating any QApplication.
QTEST_APPLESS_MAIN(TextTest)
#include "tst_text.moc"
