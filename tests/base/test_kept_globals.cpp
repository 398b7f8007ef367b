// The keeper of globals that fixtures change: whatever a test writes into a
// kept table, in blocks that held something or in blocks of zeros, and at
// its ragged end, the table comes back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kept_globals.h"

namespace {

// Three whole blocks of the keeper and a ragged end.
unsigned char table[3 * 4096 + 100];
int small_value;

std::vector<unsigned char> table_now() { return std::vector<unsigned char>(table, table + sizeof table); }

struct Case {
    const char* name;
    void (*before)();  // what the table holds when it is kept
    void (*during)();  // what the test does to it
};

const Case kCases[] = {
    {"zeros, one block written", [] {}, [] { table[4096 + 7] = 1; }},
    {"zeros, every block and the end written", [] {},
     [] { std::memset(table, 0x5A, sizeof table); }},
    {"filled blocks changed and cleared",
     [] {
         table[0] = 3;
         table[2 * 4096 + 4095] = 4;
         table[sizeof table - 1] = 9;
     },
     [] {
         table[0] = 0;
         std::memset(table + 2 * 4096, 0, 4096);
         table[sizeof table - 1] = 0;
         table[4096] = 2;
     }},
    {"filled blocks left alone", [] { std::memset(table, 0x11, sizeof table); }, [] {}},
};

TEST(KeptGlobals, EachTableComesBackByteForByte) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::memset(table, 0, sizeof table);
        small_value = 17;
        c.before();
        const std::vector<unsigned char> was = table_now();
        {
            KeptGlobals kept(table, small_value);
            c.during();
            small_value = -1;
        }
        EXPECT_TRUE(table_now() == was);
        EXPECT_EQ(small_value, 17);
    }
    std::memset(table, 0, sizeof table);
}

}  // namespace
