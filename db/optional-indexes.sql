-- Indexes the suite's tables do not have and the room-billing module does not
-- require. Without them everything works, only some reads take longer on a
-- long history; the program notes once in its SQL trace (monitor.sql) which of
-- them is missing. Run once on the hotel's database, e.g.
--   mariadb hotel < optional-indexes.sql
-- Each takes a while on years of charges and some disk space; inserts of
-- charges become slightly slower.

-- The list of bills of a period and the choice of a calendar day read the
-- charges of their days only, instead of every charge of every year.
CREATE INDEX re_zkasy_datumuctu ON re_zkasy (datumuctu);

-- The bill overview's whole history, read in the background after start and
-- every few minutes, comes grouped straight from this index: no temporary
-- table, no sorting, and the table's rows are not touched.
CREATE INDEX re_zkasy_prehled ON re_zkasy (cislouctu, pokoj, cisloz, datumuctu, celkem, ico, poradovec, cfakt);
