/*
 * Hashes passwords into libsodium's self-describing Argon2 string and verifies against it. It also
 * compares legacy plain values by hashing both sides to fixed-length digests first. Every entry
 * point makes sure libsodium is initialised before use.
 */
#include "passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace sv::data {

namespace {
void ensureSodium()
{
    // The local static runs sodium_init once per process. A failure is remembered, so every later
    // call throws as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits set the time and memory cost. A random salt and these costs are
    // written into the null-terminated string in out, which is read up to its terminator.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    ensureSodium();
    // A value without the Argon2 prefix never verifies here, whatever the password.
    if (!isPasswordHash(storedHash))
        return false;
    const QByteArray utf8 = password.toUtf8();
    const QByteArray hash = storedHash.toLatin1();
    // The algorithm, salt and costs are read back from the stored string itself, so hashes made
    // with other limits still verify.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool equalConstantTime(const QString& a, const QString& b)
{
    ensureSodium();
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Compare equal-length digests so neither content nor length leaks through timing.
    unsigned char dx[crypto_generichash_BYTES];
    unsigned char dy[crypto_generichash_BYTES];
    // Unkeyed digests of the UTF-8 bytes, so inputs of any length compare as equal-sized buffers.
    crypto_generichash(dx, sizeof dx, reinterpret_cast<const unsigned char*>(x.constData()),
                       static_cast<unsigned long long>(x.size()), nullptr, 0);
    crypto_generichash(dy, sizeof dy, reinterpret_cast<const unsigned char*>(y.constData()),
                       static_cast<unsigned long long>(y.size()), nullptr, 0);
    return sodium_memcmp(dx, dy, sizeof dx) == 0;
}

}  // namespace sv::data
