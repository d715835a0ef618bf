/* Settings, version 4: the waiter analysis's option starts as a new settings file has it. */
UPDATE T_AYAR SET GARSON_RAPOR_OP = 'Tarih' WHERE GARSON_RAPOR_OP IS NULL;
