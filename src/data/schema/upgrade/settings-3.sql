/* Settings, version 3: the waiter analysis's "Tarih" / "Tümü" has a column of its own, apart
   from the order-entry waiter prompt GARSON_OPSIYON. (A transaction does not see a column it
   added: step 4 fills it.) */
ALTER TABLE T_AYAR ADD GARSON_RAPOR_OP VARCHAR(20);
