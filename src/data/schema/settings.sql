/* Servinola workstation settings (DB_AYAR.GDB): one row of general options and one row of
   touch-panel looks. Colours are Windows colour values (red in the low byte). */

CREATE TABLE T_AYAR (
  STOK_GRUPLAMA          VARCHAR(20),
  NUMARATOR_AC           VARCHAR(20),
  MIKTAR_STRING          VARCHAR(20),
  TAHSILAT_KASA_SOR      VARCHAR(20),
  TAHSILAT_BANKA_SOR     VARCHAR(20),
  ADISYON_KAPANIS_TARIH  VARCHAR(20),
  ISKONTO_TURU           VARCHAR(20),
  STOK_ARAMA_OPSIYON     VARCHAR(20),
  YAZICI_1               VARCHAR(75),
  YAZICI_2               VARCHAR(75),
  KASA_EXTRE_OPSIYON     VARCHAR(20),
  KASA_H                 SMALLINT,
  BANKA_H                SMALLINT,
  BANKA_EXTRE_OPSIYON    VARCHAR(20),
  CARI_H                 SMALLINT,
  CARI_EXTRE_OPSIYON     VARCHAR(20),
  STOK_CASE              VARCHAR(20),
  CARI_CASE              VARCHAR(20),
  GRUBU_CASE             VARCHAR(20),
  GUNSONU_RAPOR_OP1      VARCHAR(20),
  GUNSONU_RAPOR_OP2      VARCHAR(20),
  TARIH_1                TIMESTAMP,
  TARIH_2                TIMESTAMP,
  SATISANALIZ_RAPOR_OP   VARCHAR(20),
  GELIRGIDER_RAPOR_OP    VARCHAR(20),
  ADISYON_H              SMALLINT,
  KULLANICI_ADI          VARCHAR(20),
  /* never a clear password: at most a revocable remember-me token */
  SIFRE                  VARCHAR(100),
  BENI_HATIRLA           VARCHAR(20),
  TCP_ID                 VARCHAR(20),
  TCP_ID_SURE            SMALLINT,
  YAZICI_3               VARCHAR(75),
  YEDEK_1                VARCHAR(75),
  YEDEK_2                VARCHAR(75),
  YEDEK_OPSIYON          VARCHAR(20),
  YEDEK_SAYAC            INTEGER,
  PANEL_ACILIS_OPSIYON   VARCHAR(20),
  GARSON_OPSIYON         VARCHAR(20),
  LOG_OPSIYON            VARCHAR(20),
  MOBIL_H                SMALLINT,
  MOBIL_IP               VARCHAR(30),
  VERESIYE_FIS_FT        VARCHAR(20),
  VERESIYE_FIS_PRINT_AD  SMALLINT,
  NAKIT_FIS_FT           VARCHAR(20),
  KART_FIS_FT            VARCHAR(20),
  YAZICI_4               VARCHAR(75),
  /* the waiter analysis's "Tarih" / "Tümü", apart from the order-entry waiter prompt GARSON_OPSIYON */
  GARSON_RAPOR_OP        VARCHAR(20),
  /* how YAZICI_1..4 are spoken to: empty = a page printer; a thermal printer holds its ESC/POS
     setting, e.g. ESCPOS;KOLON=48;TABLO=857;ESC_T=13;KES=True;CEKMECE=False;RESIM=False */
  YAZICI_1_TURU          VARCHAR(100),
  YAZICI_2_TURU          VARCHAR(100),
  YAZICI_3_TURU          VARCHAR(100),
  YAZICI_4_TURU          VARCHAR(100)
);

CREATE TABLE T_DOKUNMATIK (
  MASA_H              SMALLINT,
  MASA_W              SMALLINT,
  MASA_PANEL_W        SMALLINT,
  MASA_ACIK_RENK      INTEGER,
  MASA_KAPALI_RENK    INTEGER,
  MASA_FONT_RENK      INTEGER,
  MASA_FONT_SIZE      SMALLINT,
  MASA_BOLD           VARCHAR(20),
  MASA_STRING         VARCHAR(20),
  MASA_ZAMANLAYICI    VARCHAR(20),
  GRUBU_W             SMALLINT,
  GRUBU_H             SMALLINT,
  GRUBU_PANEL_W       SMALLINT,
  GRUBU_RENK          INTEGER,
  GRUBU_FONT_RENK     INTEGER,
  GRUBU_FONT_SIZE     SMALLINT,
  GRUBU_BOLD          VARCHAR(20),
  STOK_RENK           INTEGER,
  STOK_FONT_RENK      INTEGER,
  STOK_FONT_SIZE      SMALLINT,
  STOK_BOLD           VARCHAR(20),
  STOK_STRING         VARCHAR(20),
  STOK_FIYAT_OPSIYON  VARCHAR(20),
  STOK_PANEL_W        SMALLINT,
  STOK_W              SMALLINT,
  STOK_H              SMALLINT,
  SIRALAMA_OZELLESTIR VARCHAR(20)
);

/* The schema version this file has reached, one row per version (see main.sql). */
CREATE TABLE T_SURUM (
  SURUM    INTEGER NOT NULL,
  TARIH    TIMESTAMP,
  ACIKLAMA VARCHAR(200),
  CONSTRAINT PK_T_SURUM PRIMARY KEY (SURUM)
);

/* Backups at exit stay off until a backup folder is chosen; the change check runs every 5 s. */
INSERT INTO T_AYAR (
  STOK_GRUPLAMA, NUMARATOR_AC, MIKTAR_STRING, TAHSILAT_KASA_SOR, TAHSILAT_BANKA_SOR,
  ADISYON_KAPANIS_TARIH, ISKONTO_TURU, STOK_ARAMA_OPSIYON, YAZICI_1, YAZICI_2,
  KASA_EXTRE_OPSIYON, KASA_H, BANKA_H, BANKA_EXTRE_OPSIYON, CARI_H, CARI_EXTRE_OPSIYON,
  STOK_CASE, CARI_CASE, GRUBU_CASE, GUNSONU_RAPOR_OP1, GUNSONU_RAPOR_OP2,
  SATISANALIZ_RAPOR_OP, GELIRGIDER_RAPOR_OP, ADISYON_H, KULLANICI_ADI, SIFRE, BENI_HATIRLA,
  TCP_ID, TCP_ID_SURE, YAZICI_3, YEDEK_1, YEDEK_2, YEDEK_OPSIYON, YEDEK_SAYAC,
  PANEL_ACILIS_OPSIYON, GARSON_OPSIYON, LOG_OPSIYON, MOBIL_H, MOBIL_IP,
  VERESIYE_FIS_FT, VERESIYE_FIS_PRINT_AD, NAKIT_FIS_FT, KART_FIS_FT, YAZICI_4, GARSON_RAPOR_OP)
VALUES (
  'True', 'False', '###,##0.##', 'False', 'False',
  'True', 'Yüzde', 'True', '', '',
  'Tarih', 250, 250, 'Tarih', 250, 'Tarih',
  'True', 'True', 'True', 'Tarih', 'Kapanış',
  'Tarih', 'Tarih', 250, '', '', 'False',
  'True', 5, '', '', '', 'False', 1,
  'False', 'False', 'False', 0, '',
  'False', 1, 'False', 'False', '', 'Tarih');

INSERT INTO T_DOKUNMATIK (
  MASA_H, MASA_W, MASA_PANEL_W, MASA_ACIK_RENK, MASA_KAPALI_RENK, MASA_FONT_RENK,
  MASA_FONT_SIZE, MASA_BOLD, MASA_STRING, MASA_ZAMANLAYICI,
  GRUBU_W, GRUBU_H, GRUBU_PANEL_W, GRUBU_RENK, GRUBU_FONT_RENK, GRUBU_FONT_SIZE, GRUBU_BOLD,
  STOK_RENK, STOK_FONT_RENK, STOK_FONT_SIZE, STOK_BOLD, STOK_STRING, STOK_FIYAT_OPSIYON,
  STOK_PANEL_W, STOK_W, STOK_H, SIRALAMA_OZELLESTIR)
VALUES (
  80, 120, 250, 4431918, 2631880, 16777215,
  12, 'True', '###,###,##0.00', 'True',
  150, 64, 170, 10508830, 16777215, 12, 'True',
  2336501, 2171169, 10, 'True', '###,###,##0.00', 'True',
  470, 150, 80, 'False');

/* The workstation's own file: whichever database user the workstation logs in with keeps
   its settings here. */
GRANT SELECT, INSERT, UPDATE, DELETE ON T_AYAR TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON T_DOKUNMATIK TO PUBLIC;
GRANT SELECT ON T_SURUM TO PUBLIC;
