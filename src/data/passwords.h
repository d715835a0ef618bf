// User passwords: salted, slow hashes (Argon2id through libsodium), compared in constant time.
#pragma once

#include <QString>

namespace sv::data {

// A self-describing hash string ("$argon2id$...") fit for T_KULLANICI.SIFRE.
QString hashPassword(const QString& password);

// True when the password matches a hash made by hashPassword.
bool verifyPassword(const QString& password, const QString& storedHash);

// True when a stored value is one of our hashes rather than a legacy plain-text password.
bool isPasswordHash(const QString& stored);

// Constant-time comparison for legacy plain-text values (upgraded to a hash on first login).
bool equalConstantTime(const QString& a, const QString& b);

}  // namespace sv::data
