/* Main database, version 5: a line gets its time of movement and its kind when stored
   without them (a document line its document's date and kind, a check line its check's kind),
   and follows a changed document date; deleted cash movements indexed by deletion time.
   (Steps 6 to 8 give the lines stored before what the rule gives new ones.) */

CREATE INDEX IX_KASA_HAREKET_S_TARIH ON T_KASA_HAREKET (S_TARIH);

SET TERM ^ ;
CREATE TRIGGER T_FATURA_AU FOR T_FATURA ACTIVE AFTER UPDATE POSITION 0 AS
BEGIN
  IF (NEW.TARIH IS DISTINCT FROM OLD.TARIH) THEN
    UPDATE T_STOK_HAREKET SET TARIH = NEW.TARIH WHERE FATURA_ID = NEW.FATURA_ID AND SILME_ID = 1;
END^
SET TERM ; ^

SET TERM ^ ;
CREATE OR ALTER TRIGGER T_STOK_HAREKET_BIU FOR T_STOK_HAREKET ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
DECLARE VARIABLE FIYAT DOUBLE PRECISION;
DECLARE VARIABLE MIKTAR DOUBLE PRECISION;
BEGIN
  /* A sale line goes only onto an open, valid check, and a line of a closed or cancelled
     check keeps its quantity, price and discount. The check's row stays locked by this
     transaction: a close running at the same moment elsewhere is refused until this line is
     committed or undone, and then books it (or refuses it) together with the others. */
  IF (NEW.ADISYON_ID IS NOT NULL AND NEW.FATURA_ID IS NULL AND
      (INSERTING OR NEW.ADISYON_ID IS DISTINCT FROM OLD.ADISYON_ID OR NEW.MIKTAR IS DISTINCT FROM OLD.MIKTAR OR
       NEW.SATIS_FIYATI IS DISTINCT FROM OLD.SATIS_FIYATI OR NEW.ISKONTO IS DISTINCT FROM OLD.ISKONTO)) THEN
  BEGIN
    UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI
     WHERE ADISYON_ID = NEW.ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1;
    IF (ROW_COUNT = 0) THEN EXCEPTION E_ADISYON_KAPALI;
  END
  IF (INSERTING) THEN
  BEGIN
    IF (NEW.SN IS NULL) THEN NEW.SN = NEXT VALUE FOR T_STOK_HAREKET_SN_GEN;
    NEW.ACIK_KAPALI = COALESCE(NEW.ACIK_KAPALI, 2);
    NEW.IPTAL_ID = COALESCE(NEW.IPTAL_ID, 1);
    NEW.SILME_ID = COALESCE(NEW.SILME_ID, 1);
    /* the time of the movement, which the analyses and the stock movements select by: a
       document line moves stock on its document's date; order entry stores a line without it */
    IF (NEW.FATURA_ID IS NOT NULL AND NEW.TARIH IS NULL) THEN
      NEW.TARIH = (SELECT F.TARIH FROM T_FATURA F WHERE F.FATURA_ID = NEW.FATURA_ID);
    NEW.TARIH = COALESCE(NEW.TARIH, LOCALTIMESTAMP);
    /* complete the line from its product; a price given with the line is kept */
    FIYAT = NULL;
    SELECT S.STOK_ADI, S.STOK_KODU, S.BIRIM, S.GRUBU, S.GRUBU_ID, S.EK_MENU, S.SATIS_FIYATI
      FROM T_STOK S WHERE S.STOK_ID = NEW.STOK_ID
      INTO NEW.STOK_ADI, NEW.STOK_KODU, NEW.BIRIM, NEW.GRUBU, NEW.GRUBU_ID, NEW.EK_MENU, :FIYAT;
    NEW.SATIS_FIYATI = COALESCE(NEW.SATIS_FIYATI, FIYAT);
    IF (NEW.FATURA_ID IS NULL AND NEW.MIKTAR IS NULL) THEN NEW.MIKTAR = 1;
    /* kind of movement, for the sales analysis: a document line takes its document's kind
       (4 an issue), a check line its check's (1 a main check, 2 a partial check) */
    IF (NEW.TURU_ID IS NULL AND NEW.FATURA_ID IS NOT NULL) THEN
      SELECT F.TURU_ID FROM T_FATURA F WHERE F.FATURA_ID = NEW.FATURA_ID INTO NEW.TURU_ID;
  END
  IF (NEW.FATURA_ID IS NULL AND NEW.ADISYON_ID IS NOT NULL AND
      (INSERTING AND NEW.TURU_ID IS NULL OR UPDATING AND NEW.ADISYON_ID IS DISTINCT FROM OLD.ADISYON_ID)) THEN
    SELECT A.TURU_ID FROM T_ADISYON A WHERE A.ADISYON_ID = NEW.ADISYON_ID INTO NEW.TURU_ID;
  /* amounts: sale lines and issues count MIKTAR, receipt lines the quantity received */
  MIKTAR = NEW.MIKTAR;
  IF (NEW.FATURA_ID IS NOT NULL AND NEW.KAYIT_ID = 1) THEN MIKTAR = NEW.MIKTAR_2;
  NEW.TUTAR = COALESCE(MIKTAR, 0) * COALESCE(NEW.SATIS_FIYATI, 0);
  NEW.ISKONTO_TUTAR = NEW.TUTAR * COALESCE(NEW.ISKONTO, 0) / 100;
  NEW.ARA_TUTAR = NEW.TUTAR - NEW.ISKONTO_TUTAR;
  NEW.YAZDIR_KALAN = COALESCE(NEW.MIKTAR, 0) - COALESCE(NEW.YAZDIR_CIKAN, 0);
  /* change stamp: every insert and update moves the change counter. The column holds 32 bits,
     so the stamp wraps within 1 .. 2^31-1 and never repeats the row's previous one. */
  NEW.HABERLESME_ID = MOD(NEXT VALUE FOR G_HABERLESME, 2147483646) + 1;
  IF (UPDATING AND NEW.HABERLESME_ID = OLD.HABERLESME_ID) THEN
    NEW.HABERLESME_ID = MOD(NEW.HABERLESME_ID, 2147483646) + 1;
END^
SET TERM ; ^
