-- Demo data of the room-billing module: rooms with open charges and about
-- thirty bills of the last two months. Dates are relative to today.

SET @d0 = CURDATE();

-- Open charges ---------------------------------------------------------------
INSERT INTO re_zkasy (cisloz, uctenka, celkem_5, dan_5, celkem_23, dan_23, celkem_0, typ, text, pokoj,
    datum, cas, cislouctu, celkem, odda, doda, zapokoj, celkemm, kdo, ico, dico, firma, fadr1, fadr2,
    fadr3, objed, regz, modul, zaloha) VALUES
-- 101: a plain stay with restaurant and local fees
(2101, NULL, 3600, 469.57, 0, 0, 0, 'U', 'Ubytování 3 noci', '101', @d0 - INTERVAL 3 DAY, '14:05:00', '',
    3600, @d0 - INTERVAL 3 DAY, @d0, 1200, 0, 'Jiří Novák', '', '', '', '', '', '', '', '', 'HOTEL', 0),
(2101, 5012, 0, 0, 412, 71.50, 0, 'R', 'Večeře – svíčková, pivo', '101', @d0 - INTERVAL 2 DAY, '19:40:00', '',
    412, @d0 - INTERVAL 3 DAY, @d0, 1200, 0, 'Jiří Novák', '', '', '', '', '', '', '', '', 'HOTEL', 0),
(2101, NULL, 0, 0, 0, 0, 90, 'M', 'Místní poplatek 3 × 30 Kč', '101', @d0 - INTERVAL 3 DAY, '14:06:00', '',
    90, @d0 - INTERVAL 3 DAY, @d0, 1200, 0, 'Jiří Novák', '', '', '', '', '', '', '', '', 'HOTEL', 0),
-- 102: billed to a company
(2102, NULL, 5000, 652.17, 0, 0, 0, 'U', 'Ubytování 2 noci, dvoulůžkový pokoj', '102', @d0 - INTERVAL 2 DAY,
    '11:30:00', '', 5000, @d0 - INTERVAL 2 DAY, @d0, 2500, 0, 'Ing. Petr Šťastný', '25596641', 'CZ25596641',
    'Stavební práce Žďár s.r.o.', 'Náměstí Republiky 12', 'Areál Jih, hala B', '591 01Žďár nad Sázavou',
    'OBJ-2231', '', 'HOTEL', 0),
(2102, 5020, 0, 0, 186, 32.28, 0, 'R', 'Snídaně navíc', '102', @d0 - INTERVAL 1 DAY, '08:10:00', '', 186,
    @d0 - INTERVAL 2 DAY, @d0, 2500, 0, 'Ing. Petr Šťastný', '25596641', 'CZ25596641',
    'Stavební práce Žďár s.r.o.', 'Náměstí Republiky 12', 'Areál Jih, hala B', '591 01Žďár nad Sázavou',
    'OBJ-2231', '', 'HOTEL', 0),
(2102, NULL, 0, 0, 350, 60.74, 0, 'S', 'Parkování v garáži', '102', @d0 - INTERVAL 1 DAY, '18:00:00', '', 350,
    @d0 - INTERVAL 2 DAY, @d0, 2500, 0, 'Ing. Petr Šťastný', '25596641', 'CZ25596641',
    'Stavební práce Žďár s.r.o.', 'Náměstí Republiky 12', 'Areál Jih, hala B', '591 01Žďár nad Sázavou',
    'OBJ-2231', '', 'HOTEL', 0),
-- 103: a family with three cars and an advance paid
(2103, NULL, 8400, 1095.65, 0, 0, 0, 'U', 'Ubytování 4 noci, apartmá', '103', @d0 - INTERVAL 4 DAY, '15:20:00',
    '', 8400, @d0 - INTERVAL 4 DAY, @d0, 2100, 0, 'Kateřina Dvořáková', '', '', '', '', '', '', '',
    '1AB2345,2BC3456,3CD4567', 'HOTEL', 2000),
(2103, NULL, 0, 0, 0, 0, 240, 'M', 'Místní poplatek 2 os. × 4 noci', '103', @d0 - INTERVAL 4 DAY, '15:21:00',
    '', 240, @d0 - INTERVAL 4 DAY, @d0, 2100, 0, 'Kateřina Dvořáková', '', '', '', '', '', '', '',
    '1AB2345,2BC3456,3CD4567', 'HOTEL', 2000),
(2103, 5031, 0, 0, 145, 25.17, 0, 'P', 'Pohlednice a známky', '103', @d0 - INTERVAL 2 DAY, '10:02:00', '',
    145, @d0 - INTERVAL 4 DAY, @d0, 2100, 0, 'Kateřina Dvořáková', '', '', '', '', '', '', '',
    '1AB2345,2BC3456,3CD4567', 'HOTEL', 2000),
-- 104: services and reception sales
(2104, NULL, 1450, 189.13, 0, 0, 0, 'U', 'Ubytování 1 noc', '104', @d0 - INTERVAL 1 DAY, '16:45:00', '',
    1450, @d0 - INTERVAL 1 DAY, @d0, 1450, 0, 'Šárka Říhová', '', '', '', '', '', '', '', '', 'HOTEL', 0),
(2104, NULL, 0, 0, 600, 104.13, 0, 'S', 'Sauna a wellness (2 hod.)', '104', @d0 - INTERVAL 1 DAY, '18:30:00',
    '', 600, @d0 - INTERVAL 1 DAY, @d0, 1450, 0, 'Šárka Říhová', '', '', '', '', '', '', '', '', 'HOTEL', 0),
(2104, 5040, 0, 0, 89, 15.45, 0, 'P', 'Minerálka, čokoláda', '104', @d0, '07:55:00', '', 89,
    @d0 - INTERVAL 1 DAY, @d0, 1450, 0, 'Šárka Říhová', '', '', '', '', '', '', '', '', 'HOTEL', 0),
-- 201: a foreign guest
(2201, NULL, 2700, 352.17, 0, 0, 0, 'U', 'Ubytování 2 noci', '201', @d0 - INTERVAL 2 DAY, '20:10:00', '',
    2700, @d0 - INTERVAL 2 DAY, @d0, 1350, 0, 'Klaus Müller', '', '', '', '', '', '', '', 'B-KM 1234', 'HOTEL', 0),
(2201, 5044, 0, 0, 1280, 222.15, 0, 'R', 'Večeře pro 2 osoby, víno', '201', @d0 - INTERVAL 1 DAY, '20:15:00',
    '', 1280, @d0 - INTERVAL 2 DAY, @d0, 1350, 0, 'Klaus Müller', '', '', '', '', '', '', '', 'B-KM 1234',
    'HOTEL', 0),
(2201, NULL, 0, 0, 0, 0, 60, 'M', 'Místní poplatek', '201', @d0 - INTERVAL 2 DAY, '20:11:00', '', 60,
    @d0 - INTERVAL 2 DAY, @d0, 1350, 0, 'Klaus Müller', '', '', '', '', '', '', '', 'B-KM 1234', 'HOTEL', 0),
-- K12: a pitch of the camp site
(2312, NULL, 900, 117.39, 0, 0, 0, 'U', 'Místo pro stan a auto, 3 noci', 'K12', @d0 - INTERVAL 3 DAY,
    '12:00:00', '', 900, @d0 - INTERVAL 3 DAY, @d0, 300, 0, 'Tomáš Kořínek', '', '', '', '', '', '', '',
    '4JE0815', 'KEMP', 0),
(2312, NULL, 0, 0, 150, 26.03, 0, 'S', 'Přípojka elektřiny', 'K12', @d0 - INTERVAL 3 DAY, '12:01:00', '', 150,
    @d0 - INTERVAL 3 DAY, @d0, 300, 0, 'Tomáš Kořínek', '', '', '', '', '', '', '', '4JE0815', 'KEMP', 0),
(2312, NULL, 0, 0, 0, 0, 90, 'M', 'Místní poplatek', 'K12', @d0 - INTERVAL 3 DAY, '12:02:00', '', 90,
    @d0 - INTERVAL 3 DAY, @d0, 300, 0, 'Tomáš Kořínek', '', '', '', '', '', '', '', '4JE0815', 'KEMP', 0);

-- Saved bills: one every other day over the last two months ------------------
CREATE TEMPORARY TABLE demo_bill AS
SELECT seq AS i,
       @d0 - INTERVAL (62 - 2 * seq) DAY AS d,
       CONCAT(DATE_FORMAT(@d0 - INTERVAL (62 - 2 * seq) DAY, '%y'),
              LPAD(DAYOFYEAR(@d0 - INTERVAL (62 - 2 * seq) DAY), 3, '0'), '001') AS cislo,
       ELT(1 + seq MOD 6, '101', '102', '103', '104', '201', 'K12') AS pokoj,
       3000 + seq AS cisloz,
       ELT(1 + seq MOD 7, 'Jana Procházková', 'Martin Černý', 'Lucie Horáková', 'Václav Kučera',
           'Zdeňka Veselá', 'Hans Schäfer', 'Ondřej Pospíšil') AS kdo,
       IF(seq MOD 3 = 0, 'A', 'N') AS karta,
       IF(seq MOD 5 = 0, 1, 0) AS firemni,
       800 + 100 * (seq MOD 9) AS noc
FROM seq_1_to_30;

INSERT INTO re_zkasy (cisloz, celkem_5, dan_5, celkem_23, dan_23, celkem_0, typ, text, pokoj, datum, cas,
    datumuctu, cislouctu, celkem, odda, doda, zapokoj, kdo, ico, dico, firma, fadr1, fadr2, fadr3, cfakt,
    poradovec, regz, modul, karta, fik, pkp, bkp, kasa_prov_rez)
SELECT b.cisloz,
       IF(t.typ = 'U', 2 * b.noc, 0), IF(t.typ = 'U', ROUND(2 * b.noc * 15 / 115, 2), 0),
       IF(t.typ = 'R', 350, 0), IF(t.typ = 'R', ROUND(350 * 21 / 121, 2), 0),
       IF(t.typ = 'M', 60, 0),
       t.typ, t.text, b.pokoj, b.d - INTERVAL t.den DAY, t.cas, b.d, b.cislo,
       CASE t.typ WHEN 'U' THEN 2 * b.noc WHEN 'R' THEN 350 ELSE 60 END,
       b.d - INTERVAL 2 DAY, b.d, b.noc, b.kdo,
       IF(b.firemni, '49240901', ''), IF(b.firemni, 'CZ49240901', ''),
       IF(b.firemni, 'Účetní služby Hájek a spol.', ''), IF(b.firemni, 'Palackého 1189', ''), '',
       IF(b.firemni, '586 01Jihlava', ''),
       IF(b.i = 5, CONCAT(YEAR(b.d), '0001'), NULL), IF(b.i = 5, 1, 0),
       IF(b.pokoj = '103', '1AB2345,2BC3456,3CD4567', ''), IF(b.pokoj = 'K12', 'KEMP', 'HOTEL'), b.karta,
       IF(b.i = 29, '', CONCAT(LPAD(HEX(b.i), 8, '0'), '-5f2a-4c1d-9e3b-', LPAD(b.cislo, 12, '0'), '-ff')),
       CONCAT('demo-pkp-', b.cislo), CONCAT('1A2B3C4D-', LPAD(HEX(b.i), 8, '0'), '-00000000-00000000-00000000'),
       '003/11/běžný režim'
FROM demo_bill b
CROSS JOIN (SELECT 'U' AS typ, 'Ubytování 2 noci' AS text, 2 AS den, '14:00:00' AS cas
            UNION ALL SELECT 'R', 'Večeře a nápoje', 1, '19:30:00'
            UNION ALL SELECT 'M', 'Místní poplatek', 2, '14:01:00') t;

INSERT INTO pokladna (typ, text, pohyb, datum, kc, castka, zkratka, platba, poradovec, cidok, pokdoklad,
    rada2, eet, fik, pkp, bkp, kasa_prov_rez)
SELECT IF(b.pokoj = 'K12', 'KE', 'UB'),
       CONCAT(IF(b.pokoj = 'K12', 'Kemp účet: ', 'Ubytování účet: '), b.cislo), 'P',
       b.d + INTERVAL 10 HOUR, 2 * b.noc + 410, 2 * b.noc + 410, '', IF(b.karta = 'A', 'KARTOU', 'HOTOVĚ'),
       b.cislo, b.cislo, CONCAT('P', b.cislo), 0, 'A',
       IF(b.i = 29, '', CONCAT(LPAD(HEX(b.i), 8, '0'), '-5f2a-4c1d-9e3b-', LPAD(b.cislo, 12, '0'), '-ff')),
       CONCAT('demo-pkp-', b.cislo), CONCAT('1A2B3C4D-', LPAD(HEX(b.i), 8, '0'), '-00000000-00000000-00000000'),
       '003/11/běžný režim'
FROM demo_bill b;

INSERT INTO eet (idkasa, idprovoz, uuid_zpravy, dat_odesl, prvni_zaslani, uctenka_cislo, dat_trzby,
    celk_trzba, zakl_nepodl_dph, zakl_dan1, dan1, zakl_dan2_sniz1, dan2_sniz1, rezim, pkpplain, pkp, bkp, fik,
    dat_prijeti, zprava_xml, chyba)
SELECT '003', '11', UUID(), DATE_FORMAT(b.d + INTERVAL 10 HOUR, '%Y-%m-%dT%H:%i:%s+01:00'), 'A', b.cislo, b.d,
       2 * b.noc + 410, 60, ROUND(350 - 350 * 21 / 121, 2), ROUND(350 * 21 / 121, 2),
       ROUND(2 * b.noc - 2 * b.noc * 15 / 115, 2), ROUND(2 * b.noc * 15 / 115, 2), 0, '',
       CONCAT('demo-pkp-', b.cislo), CONCAT('1A2B3C4D-', LPAD(HEX(b.i), 8, '0'), '-00000000-00000000-00000000'),
       IF(b.i = 29, '', CONCAT(LPAD(HEX(b.i), 8, '0'), '-5f2a-4c1d-9e3b-', LPAD(b.cislo, 12, '0'), '-ff')),
       IF(b.i = 29, '', DATE_FORMAT(b.d + INTERVAL 10 HOUR, '%Y-%m-%dT%H:%i:%s+01:00')), '',
       IF(b.i = 29, 'Služba EET neodpověděla v časovém limitu', '')
FROM demo_bill b;

DROP TEMPORARY TABLE demo_bill;

-- The other modules carry the stay's total to pay (items less the advance) on
-- every charge as celkemm; the till receipt prints it as its total.
UPDATE re_zkasy r JOIN (SELECT pokoj, SUM(celkem) AS s FROM re_zkasy WHERE cislouctu = '' GROUP BY pokoj) t
    ON r.pokoj = t.pokoj AND r.cislouctu = '' SET r.celkemm = t.s - r.zaloha;
UPDATE re_zkasy r JOIN (SELECT cislouctu, SUM(celkem) AS s FROM re_zkasy WHERE cislouctu <> '' GROUP BY cislouctu) t
    ON r.cislouctu = t.cislouctu SET r.celkemm = t.s - r.zaloha;
