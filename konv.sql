create table BENCH10 (select * From re_zkasy where pokoj = "BENCH0-499"
and ((cislouctu is null) or (length(cislouctu) = 0)))
