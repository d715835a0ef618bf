/* Main database, version 7: lines stored before version 5 are given what the rule gives new
   ones: a document line its document's date, a check line its check's opening time, and each
   its kind. */
UPDATE T_STOK_HAREKET H
   SET TARIH = COALESCE(H.TARIH,
                        (SELECT F.TARIH FROM T_FATURA F WHERE F.FATURA_ID = H.FATURA_ID),
                        (SELECT A.TARIH FROM T_ADISYON A WHERE A.ADISYON_ID = H.ADISYON_ID)),
       TURU_ID = COALESCE(H.TURU_ID,
                          CASE WHEN H.FATURA_ID IS NOT NULL
                               THEN (SELECT F.TURU_ID FROM T_FATURA F WHERE F.FATURA_ID = H.FATURA_ID)
                               WHEN H.ADISYON_ID IS NOT NULL
                               THEN (SELECT A.TURU_ID FROM T_ADISYON A WHERE A.ADISYON_ID = H.ADISYON_ID) END)
 WHERE H.TARIH IS NULL OR H.TURU_ID IS NULL;
