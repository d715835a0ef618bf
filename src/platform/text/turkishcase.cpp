#include "platform/text/turkishcase.h"

namespace sv::text {

namespace {
constexpr char16_t dottedCapitalI = u'\u0130';  // İ
constexpr char16_t dotlessSmallI = u'\u0131';   // ı
}  // namespace

// The i pair is mapped by hand so the result does not depend on how Qt was built; every other
// letter (ç, ğ, ö, ş, ü and the rest) has the same case pairs in Turkish as everywhere else.
QString turkishUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == u'i')
            c = QChar(dottedCapitalI);
        else if (c == QChar(dotlessSmallI))
            c = QChar(u'I');
    }
    return out.toUpper();
}

QString turkishLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == u'I')
            c = QChar(dotlessSmallI);
        else if (c == QChar(dottedCapitalI))
            c = QChar(u'i');
    }
    return out.toLower();
}

}  // namespace sv::text
