/* Main database, version 6: the line triggers rest while step 7 fills the old lines, which
   changes nothing they keep (amounts, change stamps and their counter, stock, the change log)
   and would cost a trigger run per line. Nobody works on the database during an upgrade, and
   the program refuses a database of this version. */
ALTER TRIGGER T_STOK_HAREKET_BIU INACTIVE;
ALTER TRIGGER T_STOK_HAREKET_AIUD INACTIVE;
ALTER TRIGGER T_STOK_HAREKET_EVENT INACTIVE;
