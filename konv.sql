create table BENCH01 (select * From re_zkasy where pokoj = "K40"
and ((cislouctu is null) or (length(cislouctu) = 0)))
