/* Settings, version 5: how each printer is spoken to (YAZICI_1_TURU … YAZICI_4_TURU): empty
   for a page printer, as every printer was before; a thermal printer's ESC/POS setting. */
ALTER TABLE T_AYAR ADD YAZICI_1_TURU VARCHAR(100);
ALTER TABLE T_AYAR ADD YAZICI_2_TURU VARCHAR(100);
ALTER TABLE T_AYAR ADD YAZICI_3_TURU VARCHAR(100);
ALTER TABLE T_AYAR ADD YAZICI_4_TURU VARCHAR(100);
