// The current user's rights: the rights row Q_KullaniciHareket holds after the login.
#pragma once

namespace sv::data {

class Tdm;

// A right of the current user: only the exact text "True" grants it.
bool hasRight(Tdm& dm, const char* column);
// The administrator is user 1, logged in.
bool isAdministrator(Tdm& dm);

}  // namespace sv::data
