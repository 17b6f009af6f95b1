-- Ten years of a 60-room hotel with a camp site, for the benchmarks. Run by
-- scripts/bench-db.sh in a database that holds the suite's tables, still
-- empty, after it has set @bills (number of bills) and @per_bill (average
-- number of charges per bill).
--
-- Everything is made set by set from the sequence engine, through helper
-- tables bench_* that are dropped at the end. Values that look random come
-- from md5 of a row's number, so the same sizes give the same data on every
-- run; only the dates move: the bills end yesterday.

SET SESSION unique_checks = 0, foreign_key_checks = 0;
-- This file is read as UTF-8; its texts meet the tables' cp1250 as cp1250.
SET SESSION collation_connection = cp1250_czech_cs;
-- The helper tables live in memory up to about twice the usual size (some
-- 1 GB of the server's memory then) and in MyISAM files above it; neither
-- keeps an undo log. The helper tables name no engine, so they get this one.
SET SESSION max_heap_table_size = 1073741824, tmp_table_size = 536870912;
SET SESSION default_storage_engine = IF(@bills <= 300000 AND @bills * @per_bill <= 3000000, 'MEMORY', 'MyISAM');
SET autocommit = 0;

SET @t0 = UNIX_TIMESTAMP(NOW(6));
SET @last_day = CURDATE() - INTERVAL 1 DAY;
SET @first_day = @last_day - INTERVAL 10 YEAR + INTERVAL 1 DAY;
SET @first_year = YEAR(@first_day);
-- One bill in five is the camp site's; it is open from April to October.
SET @camp_bills = ROUND(@bills / 5);
SET @hotel_bills = @bills - @camp_bills;
-- The fiscal till and premises of eet.ini.
SET @kasa_prov_rez = '003/11/běžný režim';

-- Days ----------------------------------------------------------------------
-- Each day gets its share of the bills by a seasonal and weekly weight;
-- rounding the running sums keeps the totals exact.
CREATE TABLE bench_day (
  n int NOT NULL PRIMARY KEY,
  d date NOT NULL,
  hw double NOT NULL,
  cw double NOT NULL,
  hcnt int NOT NULL DEFAULT 0,
  ccnt int NOT NULL DEFAULT 0,
  tot int NOT NULL DEFAULT 0,
  first_id int NOT NULL DEFAULT 0
);

INSERT INTO bench_day (n, d, hw, cw)
SELECT n, d,
       ELT(MONTH(d), 0.6, 0.7, 0.8, 0.9, 1.1, 1.3, 1.5, 1.5, 1.2, 1.0, 0.7, 0.9)
           * ELT(DAYOFWEEK(d), 1.3, 1.2, 0.9, 0.9, 1.0, 1.1, 0.8),
       ELT(MONTH(d), 0, 0, 0, 0.1, 0.6, 1.3, 2.2, 2.2, 0.7, 0.1, 0, 0) * IF(DAYOFWEEK(d) IN (1, 7), 1.4, 1)
FROM (SELECT seq AS n, @first_day + INTERVAL seq DAY AS d FROM seq_0_to_3660) x
WHERE d <= @last_day;

SET @hw = (SELECT SUM(hw) FROM bench_day), @cw = (SELECT SUM(cw) FROM bench_day);
UPDATE bench_day b
JOIN (SELECT n, hc - COALESCE(LAG(hc) OVER (ORDER BY n), 0) AS hcnt,
             cc - COALESCE(LAG(cc) OVER (ORDER BY n), 0) AS ccnt
      FROM (SELECT n, ROUND(SUM(hw) OVER (ORDER BY n) * @hotel_bills / @hw) AS hc,
                   ROUND(SUM(cw) OVER (ORDER BY n) * @camp_bills / @cw) AS cc
            FROM bench_day) r) c USING (n)
SET b.hcnt = c.hcnt, b.ccnt = c.ccnt, b.tot = c.hcnt + c.ccnt;
UPDATE bench_day b JOIN (SELECT n, SUM(tot) OVER (ORDER BY n) - tot + 1 AS f FROM bench_day) c USING (n)
SET b.first_id = c.f;

-- The bill number keeps three digits for the serial of the day.
DELIMITER //
BEGIN NOT ATOMIC
  IF (SELECT MAX(tot) FROM bench_day) > 999 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'More than 999 bills on one day do not fit the bill numbers: ask for fewer bills';
  END IF;
END//
DELIMITER ;

-- Companies -----------------------------------------------------------------
-- fadr3 is the postcode in six characters followed by the town.
CREATE TABLE bench_company (
  id int NOT NULL PRIMARY KEY,
  ico varchar(10) NOT NULL,
  firma varchar(50) NOT NULL,
  fadr1 varchar(50) NOT NULL,
  fadr2 varchar(50) NOT NULL,
  fadr3 varchar(50) NOT NULL
);

INSERT INTO bench_company VALUES
(1, '42601819', 'Stavební práce Žďár s.r.o.', 'Náměstí Republiky 12', 'Areál Jih, hala B', '591 01Žďár nad Sázavou'),
(2, '40830161', 'Účetní služby Hájek a spol.', 'Palackého 1189', '', '586 01Jihlava'),
(3, '23186097', 'Vysočina Energo a.s.', 'Havlíčkova 34', '', '580 01Havlíčkův Brod'),
(4, '29099609', 'Dřevozpracující družstvo Telč', 'Průmyslová 870', 'Provozovna 2', '588 56Telč'),
(5, '28246284', 'Moravské strojírny s.r.o.', 'Kounicova 45', '', '602 00Brno'),
(6, '64821994', 'Geodézie Kučera, s.r.o.', 'U Pivovaru 3', '', '674 01Třebíč'),
(7, '65181905', 'Elektromontáže Novotný s.r.o.', 'Brněnská 2210', '', '591 01Žďár nad Sázavou'),
(8, '47865792', 'Pojišťovací makléřství Hrad a.s.', 'Spálená 75', 'Budova C', '110 00Praha 1'),
(9, '44323191', 'Lesy a rybníky Vysočiny s.p.', 'Zámek 1', '', '378 53Strmilov'),
(10, '27574911', 'Hydroizolace Pospíšil s.r.o.', 'Polní 1023', '', '370 01České Budějovice'),
(11, '26252767', 'Informační systémy Morava a.s.', 'Holandská 8', 'Budova B', '639 00Brno'),
(12, '48955591', 'Krajská správa silnic', 'Kosovská 16', '', '586 01Jihlava'),
(13, '27114716', 'Agro Dačice a.s.', 'Hradecká 520', '', '380 01Dačice'),
(14, '49746502', 'Sýrárna Na Kopci a.s.', 'Pražská 1052', '', '393 01Pelhřimov'),
(15, '42917034', 'Fiala & Zeman, advokátní kancelář', 'Masarykovo náměstí 44', '', '586 01Jihlava'),
(16, '43667121', 'Železniční opravny Jihlava s.r.o.', 'Tolstého 2', '', '586 01Jihlava'),
(17, '68426844', 'Kovovýroba Blažek', 'Nádražní 410', '', '675 31Jemnice'),
(18, '25632124', 'Tiskárna Horácko s.r.o.', 'Jihlavská 76', '', '588 56Telč'),
(19, '43079245', 'Autodoprava Urban s.r.o.', 'Za Rybníkem 9', 'Dvůr Vanůvek', '588 56Telč'),
(20, '42685991', 'Vodovody Horácko a.s.', 'Kosovská 1122', '', '586 01Jihlava');

-- Bills ---------------------------------------------------------------------
CREATE TABLE bench_bill (
  id int NOT NULL PRIMARY KEY,
  d date NOT NULL,
  ser int NOT NULL,
  tot int NOT NULL,
  camp tinyint NOT NULL,
  r1 bigint NOT NULL,
  r2 bigint NOT NULL,
  r3 bigint NOT NULL,
  r4 bigint NOT NULL,
  cislo varchar(10) NOT NULL DEFAULT '',
  modul varchar(5) NOT NULL DEFAULT '',
  rn int NOT NULL DEFAULT 0,
  kind int NOT NULL DEFAULT 0,
  pokoj varchar(10) NOT NULL DEFAULT '',
  cisloz double NOT NULL DEFAULT 0,
  nights int NOT NULL DEFAULT 1,
  persons int NOT NULL DEFAULT 1,
  odda date,
  yi int NOT NULL DEFAULT 0,
  zapokoj double NOT NULL DEFAULT 0,
  utext varchar(50) NOT NULL DEFAULT '',
  foreigner tinyint NOT NULL DEFAULT 0,
  kdo varchar(50) NOT NULL DEFAULT '',
  regz varchar(30) NOT NULL DEFAULT '',
  karta char(1) NOT NULL DEFAULT 'N',
  firm int NOT NULL DEFAULT 0,
  objed varchar(10) NOT NULL DEFAULT '',
  invoiced tinyint NOT NULL DEFAULT 0,
  cfakt varchar(20),
  poradovec bigint NOT NULL DEFAULT 0,
  others int NOT NULL DEFAULT 0,
  advance tinyint NOT NULL DEFAULT 0,
  zaloha int NOT NULL DEFAULT 0,
  unsent tinyint NOT NULL DEFAULT 0,
  saved datetime,
  pkp varchar(350),
  bkp varchar(64),
  fik varchar(100),
  msg_uuid varchar(40),
  total double NOT NULL DEFAULT 0,
  c5 double NOT NULL DEFAULT 0,
  d5 double NOT NULL DEFAULT 0,
  c23 double NOT NULL DEFAULT 0,
  d23 double NOT NULL DEFAULT 0,
  c0 double NOT NULL DEFAULT 0
);

-- Bills are numbered in date order; the serial of a day is the last part of
-- the bill number. Which serials of a day go to the camp site is a
-- permutation of the day's serials (7919 is a prime above 999).
INSERT INTO bench_bill (id, d, ser, tot, camp, r1, r2, r3, r4)
SELECT x.id, x.d, x.ser, x.tot, x.camp,
       CONV(SUBSTR(x.m, 1, 8), 16, 10), CONV(SUBSTR(x.m, 9, 8), 16, 10),
       CONV(SUBSTR(x.m, 17, 8), 16, 10), CONV(SUBSTR(x.m, 25, 8), 16, 10)
FROM (SELECT b.first_id + s.seq - 1 AS id, b.d, s.seq AS ser, b.tot,
             MOD(s.seq * 7919 + b.n, b.tot) < b.ccnt AS camp,
             MD5(CONCAT('bill:', b.first_id + s.seq - 1)) AS m
      FROM bench_day b STRAIGHT_JOIN seq_1_to_999 s ON s.seq <= b.tot) x
ORDER BY NULL;

-- Rooms 101-130 standard, 131-150 superior, 151-160 apartments; pitches
-- K01-K25 tents, K26-K32 caravans, K33-K35 camper vans, K36-K40 cabins.
-- (An UPDATE of one table assigns from left to right, so later columns use
-- the earlier ones.)
UPDATE bench_bill SET
  cislo = CONCAT(DATE_FORMAT(d, '%y'), LPAD(DAYOFYEAR(d), 3, '0'), LPAD(ser, 3, '0')),
  modul = IF(camp, 'KEMP', 'HOTEL'),
  rn = IF(camp, 1 + r1 MOD 40, 101 + r1 MOD 60),
  kind = IF(camp, IF(rn <= 25, 1, IF(rn <= 32, 2, IF(rn <= 35, 3, 4))), IF(rn <= 130, 1, IF(rn <= 150, 2, 3))),
  pokoj = IF(camp, CONCAT('K', LPAD(rn, 2, '0')), CONCAT(rn)),
  cisloz = 20000 + id,
  nights = IF(camp, ELT(1 + (r1 DIV 64) MOD 8, 1, 2, 2, 3, 4, 5, 7, 10),
              ELT(1 + (r1 DIV 64) MOD 10, 1, 1, 1, 2, 2, 2, 3, 3, 4, 7)),
  persons = IF(camp, 1 + (r1 DIV 1024) MOD 5, ELT(1 + (r1 DIV 1024) MOD 6, 1, 1, 2, 2, 2, 3)),
  odda = d - INTERVAL nights DAY,
  yi = YEAR(d) - @first_year,
  zapokoj = IF(camp, ROUND((ELT(kind, 120, 220, 260, 650) + 90 * persons) * (1 + 0.04 * yi), -1),
               ROUND((ELT(kind, 1100, 1600, 2600) + 350 * (persons - 1)) * (1 + 0.04 * yi), -1)),
  utext = CONCAT(IF(camp, CONCAT(ELT(kind, 'Místo pro stan a auto', 'Místo pro karavan', 'Místo pro obytný vůz',
                                     'Chatka'), ', '), 'Ubytování '),
                 nights, ' ', IF(nights = 1, 'noc', IF(nights < 5, 'noci', 'nocí')),
                 IF(camp, '', ELT(kind, '', ', pokoj superior', ', apartmá'))),
  others = (r1 DIV 1000000) MOD (2 * @per_bill - 1),
  foreigner = r2 MOD 100 < IF(camp, 25, 12),
  kdo = IF(foreigner,
           ELT(1 + (r2 DIV 200) MOD 20, 'Klaus Müller', 'Hans Schäfer', 'Sabine Weber', 'Thomas Becker',
               'Monika Schulz', 'Jürgen Hoffmann', 'Petra Wagner', 'Stefan Fischer', 'Anna Kowalska',
               'Piotr Nowak', 'Katarzyna Wiśniewska', 'Tomasz Wójcik', 'Jan de Vries', 'Pieter Bakker',
               'Sanne Visser', 'Franz Huber', 'Johann Gruber', 'Maria Steiner', 'John Smith', 'Emma Brown'),
           IF((r2 DIV 100) MOD 2 = 1,
              CONCAT(ELT(1 + (r2 DIV 200) MOD 20, 'Jana', 'Eva', 'Hana', 'Marie', 'Lenka', 'Kateřina', 'Lucie',
                         'Věra', 'Alena', 'Petra', 'Martina', 'Jitka', 'Veronika', 'Monika', 'Zuzana',
                         'Michaela', 'Tereza', 'Markéta', 'Šárka', 'Barbora'), ' ',
                     ELT(1 + (r2 DIV 4000) MOD 30, 'Nováková', 'Svobodová', 'Novotná', 'Dvořáková', 'Černá',
                         'Procházková', 'Kučerová', 'Veselá', 'Horáková', 'Němcová', 'Marková', 'Pospíšilová',
                         'Pokorná', 'Hájková', 'Králová', 'Jelínková', 'Růžičková', 'Benešová', 'Fialová',
                         'Sedláčková', 'Doležalová', 'Zemanová', 'Kolářová', 'Navrátilová', 'Čermáková',
                         'Vaňková', 'Urbanová', 'Blažková', 'Křížová', 'Kovářová')),
              CONCAT(ELT(1 + (r2 DIV 200) MOD 20, 'Jan', 'Petr', 'Pavel', 'Martin', 'Tomáš', 'Jiří', 'Josef',
                         'Jaroslav', 'Miroslav', 'Lukáš', 'Ondřej', 'Jakub', 'David', 'Michal', 'Václav',
                         'Karel', 'Zdeněk', 'Milan', 'Radek', 'Vojtěch'), ' ',
                     ELT(1 + (r2 DIV 4000) MOD 30, 'Novák', 'Svoboda', 'Novotný', 'Dvořák', 'Černý',
                         'Procházka', 'Kučera', 'Veselý', 'Horák', 'Němec', 'Marek', 'Pospíšil', 'Pokorný',
                         'Hájek', 'Král', 'Jelínek', 'Růžička', 'Beneš', 'Fiala', 'Sedláček', 'Doležal',
                         'Zeman', 'Kolář', 'Navrátil', 'Čermák', 'Vaněk', 'Urban', 'Blažek', 'Kříž',
                         'Kovář')))),
  regz = IF(r4 MOD 100 >= IF(camp, 90, 55), '',
            IF(foreigner,
               CONCAT(ELT(1 + (r4 DIV 100) MOD 6, 'B', 'M', 'HH', 'DD', 'N', 'PA'), '-',
                      ELT(1 + (r4 DIV 600) MOD 8, 'KM', 'AB', 'XY', 'ST', 'LO', 'RE', 'WT', 'GH'), ' ',
                      1000 + (r4 DIV 4800) MOD 9000),
               CONCAT(1 + (r4 DIV 100) MOD 9,
                      ELT(1 + (r4 DIV 900) MOD 14, 'A', 'B', 'C', 'E', 'H', 'J', 'K', 'L', 'M', 'P', 'S', 'T',
                          'U', 'Z'),
                      ELT(1 + (r4 DIV 12600) MOD 12, 'A', 'B', 'C', 'E', 'H', 'J', 'K', 'L', 'M', 'P', '1', '2'),
                      LPAD((r4 DIV 151200) MOD 10000, 4, '0')))),
  karta = IF((r3 DIV 20000) MOD 100 < 55, 'A', 'N'),
  -- Companies pay for hotel rooms only; their older bills have been invoiced.
  firm = IF(NOT camp AND r3 MOD 1000 < 80, 1 + (r3 DIV 1000) MOD 20, 0),
  objed = IF(firm <> 0 AND (r3 DIV 2000000) MOD 2 = 0, CONCAT('OBJ-', 1000 + (r3 DIV 4000000) MOD 9000), ''),
  invoiced = firm <> 0 AND (r2 DIV 360000) MOD 4 < 3 AND d < @last_day - INTERVAL 14 DAY,
  advance = (r2 DIV 1440000) MOD 10 = 0,
  unsent = IF(id MOD 500 = 250, IF((id DIV 500) MOD 4 = 0, 2, 1), 0),
  saved = d + INTERVAL (7 * 3600 + (ser - 1) * 46800 DIV tot + (ser * 37) MOD 60) SECOND;

-- Company guests often carry their title. Fiscal codes as the service gives
-- them: PKP a base64 signature of 256 bytes, BKP the SHA-1 of it in five
-- groups, FIK and the message UUID.
UPDATE bench_bill SET
  kdo = IF(firm <> 0 AND NOT foreigner AND (r2 DIV 120000) MOD 3 = 0, CONCAT('Ing. ', kdo), kdo),
  pkp = REPLACE(TO_BASE64(UNHEX(CONCAT(SHA2(CONCAT('pkp1:', id), 512), SHA2(CONCAT('pkp2:', id), 512),
                                       SHA2(CONCAT('pkp3:', id), 512), SHA2(CONCAT('pkp4:', id), 512)))),
                CHAR(10), ''),
  bkp = UPPER(CONCAT_WS('-', SUBSTR(SHA1(FROM_BASE64(pkp)), 1, 8), SUBSTR(SHA1(FROM_BASE64(pkp)), 9, 8),
                        SUBSTR(SHA1(FROM_BASE64(pkp)), 17, 8), SUBSTR(SHA1(FROM_BASE64(pkp)), 25, 8),
                        SUBSTR(SHA1(FROM_BASE64(pkp)), 33, 8))),
  fik = IF(unsent <> 0, '',
           CONCAT_WS('-', SUBSTR(MD5(CONCAT('fik:', id)), 1, 8), SUBSTR(MD5(CONCAT('fik:', id)), 9, 4),
                     SUBSTR(MD5(CONCAT('fik:', id)), 13, 4), SUBSTR(MD5(CONCAT('fik:', id)), 17, 4),
                     SUBSTR(MD5(CONCAT('fik:', id)), 21, 12), 'ff')),
  msg_uuid = CONCAT_WS('-', SUBSTR(MD5(CONCAT('uuid:', id)), 1, 8), SUBSTR(MD5(CONCAT('uuid:', id)), 9, 4),
                       CONCAT('4', SUBSTR(MD5(CONCAT('uuid:', id)), 14, 3)),
                       CONCAT('a', SUBSTR(MD5(CONCAT('uuid:', id)), 18, 3)),
                       SUBSTR(MD5(CONCAT('uuid:', id)), 21, 12));

-- Invoices are numbered per year (cfakt) and in one running sequence
-- (poradovec), in the order of the bills.
UPDATE bench_bill b
JOIN (SELECT id, CONCAT(YEAR(d), LPAD(ROW_NUMBER() OVER (PARTITION BY YEAR(d) ORDER BY id), 4, '0')) AS cfakt,
             ROW_NUMBER() OVER (ORDER BY id) AS poradovec
      FROM bench_bill WHERE invoiced) f USING (id)
SET b.cfakt = f.cfakt, b.poradovec = f.poradovec;
COMMIT;
SELECT CONCAT('  bills ready          ', ROUND(UNIX_TIMESTAMP(NOW(6)) - @t0, 1), ' s');

-- Charges -------------------------------------------------------------------
-- The price list: what is sold where, at which VAT rate (5 is the lower rate
-- of 15 %, 23 the higher of 21 %, 0 none), the price range in 2016 crowns,
-- whether the price is per night (N), per person (P), for some of the
-- persons (Q) or once (1), the usual hour, and how often it is sold (w).
CREATE TABLE bench_item (
  modul varchar(5) NOT NULL,
  item int NOT NULL,
  typ char(1) NOT NULL,
  text varchar(50) NOT NULL,
  rate int NOT NULL,
  lo int NOT NULL,
  hi int NOT NULL,
  per char(1) NOT NULL,
  hr int NOT NULL,
  w int NOT NULL,
  PRIMARY KEY (modul, item)
);

INSERT INTO bench_item VALUES
('HOTEL', 1, 'R', 'Snídaně', 5, 150, 220, 'Q', 7, 14),
('HOTEL', 2, 'R', 'Oběd – polední menu', 5, 129, 189, 'Q', 12, 6),
('HOTEL', 3, 'R', 'Večeře', 5, 260, 890, '1', 18, 10),
('HOTEL', 4, 'R', 'Nápoje – bar', 23, 60, 480, '1', 20, 10),
('HOTEL', 5, 'R', 'Pivo, víno', 23, 45, 390, '1', 19, 7),
('HOTEL', 6, 'R', 'Káva a zákusek', 23, 85, 190, '1', 15, 5),
('HOTEL', 7, 'R', 'Donáška na pokoj', 23, 120, 450, '1', 21, 2),
('HOTEL', 8, 'S', 'Parkovné auto', 23, 150, 200, 'N', 14, 6),
('HOTEL', 9, 'S', 'Parkování v garáži', 23, 250, 350, 'N', 15, 2),
('HOTEL', 10, 'S', 'Sauna a wellness', 23, 300, 900, '1', 17, 4),
('HOTEL', 11, 'S', 'Masáž', 23, 600, 1200, '1', 16, 2),
('HOTEL', 12, 'S', 'Praní a žehlení prádla', 23, 150, 400, '1', 9, 2),
('HOTEL', 13, 'S', 'Půjčení kola', 23, 250, 500, '1', 9, 2),
('HOTEL', 14, 'S', 'Pozdní odjezd', 23, 300, 500, '1', 11, 1),
('HOTEL', 15, 'S', 'Pes na pokoji', 23, 150, 250, 'N', 14, 1),
('HOTEL', 16, 'P', 'Minibar', 23, 40, 380, '1', 10, 8),
('HOTEL', 17, 'P', 'Pohlednice a známky', 23, 35, 120, '1', 10, 2),
('HOTEL', 18, 'P', 'Minerálka', 23, 30, 60, '1', 13, 3),
('HOTEL', 19, 'P', 'Suvenýr', 23, 80, 450, '1', 11, 2),
('HOTEL', 20, 'P', 'Mapa okolí', 23, 60, 150, '1', 9, 1),
('HOTEL', 21, 'P', 'Telefonní hovor', 23, 10, 120, '1', 20, 1),
('HOTEL', 22, 'M', 'Poplatek za psa', 0, 30, 50, 'N', 14, 1),
('KEMP', 1, 'S', 'Přípojka elektřiny', 23, 80, 150, 'N', 12, 12),
('KEMP', 2, 'S', 'Parkovné auto', 23, 50, 100, 'N', 12, 8),
('KEMP', 3, 'S', 'Sprchový žeton', 23, 20, 40, 'Q', 19, 10),
('KEMP', 4, 'S', 'Pes', 23, 50, 80, 'N', 12, 3),
('KEMP', 5, 'S', 'Praní prádla', 23, 100, 200, '1', 10, 2),
('KEMP', 6, 'S', 'Půjčení lodě', 23, 400, 900, '1', 9, 3),
('KEMP', 7, 'R', 'Snídaně', 5, 120, 180, 'Q', 8, 6),
('KEMP', 8, 'R', 'Kiosek – občerstvení', 5, 60, 250, '1', 13, 10),
('KEMP', 9, 'R', 'Grilovaná klobása', 5, 79, 129, 'Q', 18, 5),
('KEMP', 10, 'R', 'Pivo', 23, 40, 200, '1', 20, 10),
('KEMP', 11, 'P', 'Led do chladničky', 23, 20, 40, '1', 10, 4),
('KEMP', 12, 'P', 'Dřevo na oheň', 23, 80, 150, '1', 17, 4),
('KEMP', 13, 'P', 'Plynová kartuše', 23, 120, 190, '1', 10, 2),
('KEMP', 14, 'P', 'Suvenýr', 23, 80, 300, '1', 11, 1),
('KEMP', 15, 'P', 'Mapa okolí', 23, 60, 150, '1', 9, 1),
('KEMP', 16, 'M', 'Poplatek za psa', 0, 30, 50, 'N', 12, 1);

-- One slot per unit of weight, so that a charge finds its item by one key.
CREATE TABLE bench_slot (
  modul varchar(5) NOT NULL,
  slot int NOT NULL,
  item int NOT NULL,
  PRIMARY KEY (modul, slot)
);

INSERT INTO bench_slot
SELECT i.modul, i.start + s.seq - 1, i.item
FROM (SELECT modul, item, w, SUM(w) OVER (PARTITION BY modul ORDER BY item) - w AS start FROM bench_item) i
JOIN seq_1_to_100 s ON s.seq <= i.w;
SET @w_hotel = (SELECT SUM(w) FROM bench_item WHERE modul = 'HOTEL'),
    @w_camp = (SELECT SUM(w) FROM bench_item WHERE modul = 'KEMP');

-- A bill has one accommodation charge (U), then the tourist fee (M) and
-- charges from the price list: 2 * (@per_bill - 1) + 1 sizes around the
-- average, so the bills average @per_bill charges.
CREATE TABLE bench_charge (
  bill int NOT NULL,
  j int NOT NULL,
  typ char(1) NOT NULL,
  text varchar(50) NOT NULL,
  celkem double NOT NULL,
  c5 double NOT NULL,
  d5 double NOT NULL,
  c23 double NOT NULL,
  d23 double NOT NULL,
  c0 double NOT NULL,
  datum datetime NOT NULL,
  cas varchar(8) NOT NULL,
  uctenka double
);

-- The bills are read in number order and the charges of each come together,
-- so they reach re_zkasy in that order.
INSERT INTO bench_charge (bill, j, typ, text, celkem, c5, d5, c23, d23, c0, datum, cas, uctenka)
SELECT x.bill, x.j, x.typ, x.text, x.celkem,
       IF(x.rate = 5, x.celkem, 0), IF(x.rate = 5, ROUND(x.celkem * 15 / 115, 2), 0),
       IF(x.rate = 23, x.celkem, 0), IF(x.rate = 23, ROUND(x.celkem * 21 / 121, 2), 0),
       IF(x.rate = 0, x.celkem, 0),
       x.datum, x.cas, IF(x.typ IN ('R', 'P'), x.bill * 200 + x.j, NULL)
FROM (SELECT c.bill, c.j,
             CASE c.j WHEN 1 THEN 'U' WHEN 2 THEN 'M' ELSE i.typ END AS typ,
             CASE c.j WHEN 1 THEN c.utext
                      WHEN 2 THEN CONCAT('Poplatek z pobytu ', c.persons, ' os. × ', c.nights, ' ',
                                         IF(c.nights = 1, 'noc', IF(c.nights < 5, 'noci', 'nocí')))
                      ELSE i.text END AS text,
             CASE c.j WHEN 1 THEN c.nights * c.zapokoj
                      WHEN 2 THEN c.persons * c.nights * IF(c.yi < 5, 15, IF(c.yi < 8, 21, 30))
                      ELSE ROUND((i.lo + c.q MOD (i.hi - i.lo + 1))
                                 * CASE i.per WHEN 'N' THEN c.nights WHEN 'P' THEN c.persons
                                              WHEN 'Q' THEN 1 + (c.q DIV 1000) MOD c.persons ELSE 1 END
                                 * (1 + 0.04 * c.yi)) END AS celkem,
             CASE c.j WHEN 1 THEN 5 WHEN 2 THEN 0 ELSE i.rate END AS rate,
             IF(c.j <= 2, c.odda, c.odda + INTERVAL (c.r DIV 65536) MOD (c.nights + 1) DAY) AS datum,
             CAST(SEC_TO_TIME(IF(c.j <= 2, 14 * 3600 + (c.r DIV 7) MOD 7200 + c.j * 60,
                                 i.hr * 3600 + (c.q DIV 100000) MOD 7200)) AS char(8)) AS cas
      FROM (SELECT b.id AS bill, s.seq AS j, b.modul, b.nights, b.persons, b.odda, b.yi, b.zapokoj, b.utext,
                   CONV(SUBSTR(MD5(CONCAT(b.id, ':', s.seq)), 1, 8), 16, 10) AS r,
                   CONV(SUBSTR(MD5(CONCAT(b.id, ':', s.seq)), 9, 8), 16, 10) AS q
            FROM bench_bill b STRAIGHT_JOIN seq_1_to_200 s ON s.seq <= b.others + 1) c
      LEFT JOIN bench_slot sl
        ON sl.modul = c.modul AND sl.slot = IF(c.j <= 2, -1, c.r MOD IF(c.modul = 'HOTEL', @w_hotel, @w_camp))
      LEFT JOIN bench_item i ON i.modul = sl.modul AND i.item = sl.item) x;
SELECT CONCAT('  charges ready        ', ROUND(UNIX_TIMESTAMP(NOW(6)) - @t0, 1), ' s');

-- Totals of the bills, and the advances: one stay in ten paid about a third
-- of its bill ahead, in whole hundreds.
UPDATE bench_bill b
JOIN (SELECT bill, SUM(celkem) AS total, SUM(c5) AS c5, SUM(d5) AS d5, SUM(c23) AS c23, SUM(d23) AS d23,
             SUM(c0) AS c0
      FROM bench_charge GROUP BY bill) t ON t.bill = b.id
SET b.total = t.total, b.c5 = t.c5, b.d5 = t.d5, b.c23 = t.c23, b.d23 = t.d23, b.c0 = t.c0,
    b.zaloha = IF(b.advance, FLOOR(t.total * (2 + (b.r3 DIV 200000000) MOD 3) / 1000) * 100, 0);

-- re_zkasy -------------------------------------------------------------------
INSERT INTO re_zkasy (cisloz, uctenka, celkem_5, dan_5, celkem_23, dan_23, celkem_0, typ, text, pokoj, datum, cas,
    datumuctu, cislouctu, celkem, odda, doda, zapokoj, celkemm, kdo, ico, dico, firma, fadr1, fadr2, fadr3, objed,
    cfakt, poradovec, regz, modul, zaloha, idxpor, rada2, karta, fik, pkp, bkp, kasa_prov_rez)
SELECT b.cisloz, c.uctenka, c.c5, c.d5, c.c23, c.d23, c.c0, c.typ, c.text, b.pokoj, c.datum, c.cas,
       b.d, b.cislo, c.celkem, b.odda, b.d, b.zapokoj, 0, b.kdo,
       COALESCE(f.ico, ''), IF(f.ico IS NULL, '', CONCAT('CZ', f.ico)), COALESCE(f.firma, ''),
       COALESCE(f.fadr1, ''), COALESCE(f.fadr2, ''), COALESCE(f.fadr3, ''), b.objed,
       b.cfakt, b.poradovec, b.regz, b.modul, b.zaloha,
       ELT(FIELD(c.typ, 'U', 'M', 'S', 'R', 'P'), 'A', 'B', 'C', 'D', 'E'), 0, b.karta,
       b.fik, b.pkp, b.bkp, @kasa_prov_rez
FROM bench_charge c
STRAIGHT_JOIN bench_bill b ON b.id = c.bill
LEFT JOIN bench_company f ON f.id = b.firm;
COMMIT;
SELECT CONCAT('  re_zkasy filled      ', ROUND(UNIX_TIMESTAMP(NOW(6)) - @t0, 1), ' s');

-- Cash journal: a bill that went to an invoice lost its hotel receipt.
INSERT INTO pokladna (typ, text, pohyb, datum, kc, castka, zkratka, platba, poradovec, cidok, pokdoklad, rada2,
    eet, fik, pkp, bkp, kasa_prov_rez)
SELECT IF(camp, 'KE', 'UB'), CONCAT(IF(camp, 'Kemp účet: ', 'Ubytování účet: '), cislo), 'P', saved,
       total - zaloha, total - zaloha, '', IF(karta = 'A', 'KARTOU', 'HOTOVĚ'), CAST(cislo AS UNSIGNED),
       CAST(cislo AS UNSIGNED), CONCAT('P', cislo), 0, 'A', fik, pkp, bkp, @kasa_prov_rez
FROM bench_bill
WHERE NOT (invoiced AND NOT camp);

-- Registrations; an unsent one keeps the service's error, and some were
-- already tried again at a closing.
INSERT INTO eet (idkasa, idprovoz, uuid_zpravy, dat_odesl, prvni_zaslani, uctenka_cislo, dat_trzby, celk_trzba,
    zakl_nepodl_dph, zakl_dan1, dan1, zakl_dan2_sniz1, dan2_sniz1, rezim, pkpplain, pkp, bkp, fik, dat_prijeti,
    zprava_xml, chyba)
SELECT '003', '11', msg_uuid,
       DATE_FORMAT(saved, CONCAT('%Y-%m-%dT%H:%i:%s', IF(MONTH(saved) BETWEEN 4 AND 10, '+02:00', '+01:00'))),
       IF(unsent = 2, 'N', 'A'), cislo, d, total, c0, ROUND(c23 - d23, 2), d23, ROUND(c5 - d5, 2), d5, 0, '',
       pkp, bkp, IF(unsent = 2, NULL, fik),
       IF(unsent <> 0, '',
          DATE_FORMAT(saved + INTERVAL 1 SECOND,
                      CONCAT('%Y-%m-%dT%H:%i:%s', IF(MONTH(saved) BETWEEN 4 AND 10, '+02:00', '+01:00')))),
       '', IF(unsent <> 0, 'Služba EET neodpověděla v časovém limitu', '')
FROM bench_bill;
COMMIT;
SELECT CONCAT('  pokladna, eet filled ', ROUND(UNIX_TIMESTAMP(NOW(6)) - @t0, 1), ' s');

-- Open charges ----------------------------------------------------------------
-- Rooms whose guests are still in: 150 with exactly 50 charges and K40 (a
-- long-stay guest in a cabin of the camp site) with exactly 300, and a few
-- small ones. The cabins are let in winter too.
CREATE TABLE bench_open (
  pokoj varchar(10) NOT NULL PRIMARY KEY,
  modul varchar(5) NOT NULL,
  cnt int NOT NULL,
  cisloz double NOT NULL,
  nights int NOT NULL,
  persons int NOT NULL,
  zapokoj double NOT NULL,
  utext varchar(50) NOT NULL,
  kdo varchar(50) NOT NULL,
  regz varchar(30) NOT NULL,
  firm int NOT NULL,
  zaloha int NOT NULL
);

INSERT INTO bench_open VALUES
('150', 'HOTEL', 50, 900001, 14, 2, 2300, 'Ubytování 14 nocí, pokoj superior', 'Ing. Pavel Doležal', '4J27731', 0,
    5000),
('K40', 'KEMP', 300, 900002, 120, 2, 1000, 'Chatka, 120 nocí', 'Věra Kolářová', '7B41265', 0, 20000),
('101', 'HOTEL', 3, 900003, 2, 1, 1400, 'Ubytování 2 noci', 'Martin Černý', '', 0, 0),
('117', 'HOTEL', 4, 900004, 3, 1, 1400, 'Ubytování 3 noci', 'Ing. Petr Šťastný', '5J80042', 1, 0),
('132', 'HOTEL', 2, 900005, 1, 2, 2350, 'Ubytování 1 noc, pokoj superior', 'Sabine Weber', 'M-KL 4410', 0, 0),
('158', 'HOTEL', 5, 900006, 4, 3, 4300, 'Ubytování 4 noci, apartmá', 'Lucie Horáková', '2AB3456', 0, 3000),
('K37', 'KEMP', 3, 900007, 3, 2, 830, 'Chatka, 3 noci', 'Jakub Marek', '6E19910', 0, 0),
('K38', 'KEMP', 6, 900008, 5, 4, 1010, 'Chatka, 5 nocí', 'Pieter Bakker', '', 0, 0);

INSERT INTO re_zkasy (cisloz, uctenka, celkem_5, dan_5, celkem_23, dan_23, celkem_0, typ, text, pokoj, datum, cas,
    datumuctu, cislouctu, celkem, odda, doda, zapokoj, celkemm, kdo, ico, dico, firma, fadr1, fadr2, fadr3, objed,
    cfakt, poradovec, regz, modul, zaloha, idxpor, rada2, karta, fik, pkp, bkp, kasa_prov_rez)
SELECT x.cisloz, IF(x.typ IN ('R', 'P'), x.cisloz * 1000 + x.j, NULL),
       IF(x.rate = 5, x.celkem, 0), IF(x.rate = 5, ROUND(x.celkem * 15 / 115, 2), 0),
       IF(x.rate = 23, x.celkem, 0), IF(x.rate = 23, ROUND(x.celkem * 21 / 121, 2), 0),
       IF(x.rate = 0, x.celkem, 0),
       x.typ, x.text, x.pokoj, x.datum, x.cas, NULL, '', x.celkem, x.odda, x.doda, x.zapokoj, 0, x.kdo,
       COALESCE(f.ico, ''), IF(f.ico IS NULL, '', CONCAT('CZ', f.ico)), COALESCE(f.firma, ''),
       COALESCE(f.fadr1, ''), COALESCE(f.fadr2, ''), COALESCE(f.fadr3, ''), '', NULL, 0, x.regz, x.modul,
       x.zaloha, ELT(FIELD(x.typ, 'U', 'M', 'S', 'R', 'P'), 'A', 'B', 'C', 'D', 'E'), 0, NULL, NULL, NULL, NULL,
       NULL
FROM (SELECT c.pokoj, c.j, c.cisloz, c.modul, c.kdo, c.regz, c.firm, c.zaloha, c.zapokoj, c.odda,
             c.odda + INTERVAL c.nights DAY AS doda,
             CASE c.j WHEN 1 THEN 'U' WHEN 2 THEN 'M' ELSE i.typ END AS typ,
             CASE c.j WHEN 1 THEN c.utext
                      WHEN 2 THEN CONCAT('Poplatek z pobytu ', c.persons, ' os. × ', c.nights, ' ',
                                         IF(c.nights = 1, 'noc', IF(c.nights < 5, 'noci', 'nocí')))
                      ELSE i.text END AS text,
             CASE c.j WHEN 1 THEN c.nights * c.zapokoj
                      WHEN 2 THEN c.persons * c.nights * 30
                      ELSE ROUND((i.lo + c.q MOD (i.hi - i.lo + 1))
                                 * CASE i.per WHEN 'N' THEN LEAST(c.nights, 7) WHEN 'P' THEN c.persons
                                              WHEN 'Q' THEN 1 + (c.q DIV 1000) MOD c.persons ELSE 1 END
                                 * 1.4) END AS celkem,
             CASE c.j WHEN 1 THEN 5 WHEN 2 THEN 0 ELSE i.rate END AS rate,
             IF(c.j <= 2, c.odda, c.odda + INTERVAL (c.r DIV 65536) MOD (DATEDIFF(CURDATE(), c.odda) + 1) DAY)
                 AS datum,
             CAST(SEC_TO_TIME(IF(c.j <= 2, 14 * 3600 + c.j * 60, i.hr * 3600 + (c.q DIV 100000) MOD 7200))
                  AS char(8)) AS cas
      FROM (SELECT o.*, s.seq AS j, CURDATE() - INTERVAL LEAST(o.nights - 1, 100) DAY AS odda,
                   CONV(SUBSTR(MD5(CONCAT(o.pokoj, ':', s.seq)), 1, 8), 16, 10) AS r,
                   CONV(SUBSTR(MD5(CONCAT(o.pokoj, ':', s.seq)), 9, 8), 16, 10) AS q
            FROM bench_open o JOIN seq_1_to_300 s ON s.seq <= o.cnt) c
      LEFT JOIN bench_slot sl
        ON sl.modul = c.modul AND sl.slot = IF(c.j <= 2, -1, c.r MOD IF(c.modul = 'HOTEL', @w_hotel, @w_camp))
      LEFT JOIN bench_item i ON i.modul = sl.modul AND i.item = sl.item) x
LEFT JOIN bench_company f ON f.id = x.firm;
COMMIT;

DROP TABLE bench_open, bench_charge, bench_slot, bench_item, bench_bill, bench_company, bench_day;
SELECT CONCAT('  done                 ', ROUND(UNIX_TIMESTAMP(NOW(6)) - @t0, 1), ' s');
