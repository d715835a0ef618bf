/* Settings, version 2: whichever database user the workstation logs in with keeps its
   settings here. */
GRANT SELECT, INSERT, UPDATE, DELETE ON T_AYAR TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON T_DOKUNMATIK TO PUBLIC;
