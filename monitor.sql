2026-12-13 03:05:11 cat: Connect, msg: CONNECT TO "hotel_bench" AS USER "noclex" ON 127.0.0.1:33408
2026-12-13 03:05:11 cat: Execute, msg: select @@session.sql_mode
2026-12-13 03:05:11 cat: Execute, msg: set session tmp_table_size = 67108864, max_heap_table_size = 67108864
2026-12-13 03:05:11 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:11 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:11 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:11 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:11 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:11 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:11 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:11 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:11 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:11 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:11 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:11 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:11 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:11 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:11 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:11 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:11 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:11 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:11 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:11 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:11 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:11 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:11 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:11 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [150]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Disconnect, msg: DISCONNECT FROM "hotel_bench"
2026-12-13 03:05:12 cat: Connect, msg: CONNECT TO "hotel_bench" AS USER "noclex" ON 127.0.0.1:33408
2026-12-13 03:05:12 cat: Execute, msg: select @@session.sql_mode
2026-12-13 03:05:12 cat: Execute, msg: set session tmp_table_size = 67108864, max_heap_table_size = 67108864
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select ident from BENCH01 where ident is not null order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01 order by prac_id
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:12 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:12 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:12 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:12 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:12 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:12 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:13 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:13 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:13 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:13 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:13 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:13 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:13 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:13 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:13 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:13 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:13 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:13 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:13 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:13 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:13 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:13 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:13 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:13 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:13 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:13 cat: Execute, msg: create table BENCH01 (select * From re_zkasy where pokoj = ? and ((cislouctu is null) or (length(cislouctu) = 0))) [K40]
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add puvodni char(1)
2026-12-13 03:05:13 cat: Execute, msg: alter table BENCH01 add prac_id int not null auto_increment primary key
2026-12-13 03:05:13 cat: Execute, msg: update BENCH01 set puvodni = ? [N]
2026-12-13 03:05:13 cat: Execute, msg: select * from BENCH01
2026-12-13 03:05:13 cat: Execute, msg: select sum(celkem) as ccel From BENCH01
2026-12-13 03:05:13 cat: Execute, msg: drop table if exists BENCH01
2026-12-13 03:05:13 cat: Disconnect, msg: DISCONNECT FROM "hotel_bench"
