// The typed console commands of villages, quests, conversation and diagnostics: one action per row
// of the word table (console_table.cpp), each named for its word.
// "qlog"/"qp" (with "ogger"/"ialla"), "qf0", "qf1", "qf2" and "tsk" only
// set switches: they live in console_switches.cpp. "var" always ends;
// every action answers ConsoleStep::go_on.
#pragma once

#include "console/console_steps.h"

ConsoleStep console_villages_qpf(ConsoleLine& line);  // 3 "qpf"
ConsoleStep console_villages_taskreward(ConsoleLine& line);  // 34 "taskreward"
ConsoleStep console_villages_nfs(ConsoleLine& line);  // 48 "nfs"
ConsoleStep console_villages_debt(ConsoleLine& line);  // 49 "debt"
ConsoleStep console_villages_vilchk(ConsoleLine& line);  // 50 "vilchk"
ConsoleStep console_villages_vilsave(ConsoleLine& line);  // 51 "vilsave"
ConsoleStep console_villages_socown(ConsoleLine& line);  // 52 "socown"
ConsoleStep console_villages_flow(ConsoleLine& line);  // 57 "flow"
ConsoleStep console_villages_stock(ConsoleLine& line);  // 59 "stock"
ConsoleStep console_villages_aarreset(ConsoleLine& line);  // 66 "aarreset"
ConsoleStep console_villages_aarre(ConsoleLine& line);  // 67 "aarre"
ConsoleStep console_villages_mon(ConsoleLine& line);  // 71 "mon"
ConsoleStep console_villages_qkill(ConsoleLine& line);  // 95 "qkill"
ConsoleStep console_villages_qlogger(ConsoleLine& line);  // 96 "qlog" + "ogger"
ConsoleStep console_villages_qpialla(ConsoleLine& line);  // 97 "qp" + "ialla"
ConsoleStep console_villages_soccer(ConsoleLine& line);  // 98 "soccer"
ConsoleStep console_villages_iniq(ConsoleLine& line);  // 114 "iniq"
ConsoleStep console_villages_dq(ConsoleLine& line);  // 116 "dq"
ConsoleStep console_villages_qf1(ConsoleLine& line);  // 123 "qf1"
ConsoleStep console_villages_qf2(ConsoleLine& line);  // 124 "qf2"
ConsoleStep console_villages_qf0(ConsoleLine& line);  // 125 "qf0"
ConsoleStep console_villages_chattest(ConsoleLine& line);  // 139 "chattest"
ConsoleStep console_villages_fm(ConsoleLine& line);  // 154 "fm"
ConsoleStep console_villages_sqcrt(ConsoleLine& line);  // 162 "sqcrt"
ConsoleStep console_villages_borrow(ConsoleLine& line);  // 163 "borrow"
ConsoleStep console_villages_soc(ConsoleLine& line);  // 164 "soc"
ConsoleStep console_villages_qload(ConsoleLine& line);  // 166 "qload"
ConsoleStep console_villages_tsk(ConsoleLine& line);  // 167 "tsk"
ConsoleStep console_villages_chatmsg(ConsoleLine& line);  // 168 "chatmsg"
ConsoleStep console_villages_banish(ConsoleLine& line);  // 169 "banish"
ConsoleStep console_villages_var(ConsoleLine& line);  // 173 "var"
