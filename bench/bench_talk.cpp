// A villager's proposal of what of the player's goods he would take, as the
// game shows it (the renderer open, his words on the message line): 100
// carried slots of different goods, a village of 20 people on a map of
// 10,000 objects (its stock is counted once per conversation). Goal under
// 1 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "bench_folder.h"
#include "bench_game_screen.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/deals.h"
#include "society/villages.h"
#include "ui/message_line.h"

namespace {

constexpr int VILLAGE = 41;
constexpr int PEOPLE = 20, MAP_OBJECTS = 10000, SLOTS = 100;

// Stores one object and returns its id. The number settles everything but the price: 41 gives a
// tool of kind 301 named "Good 41" with weight 2. Kinds repeat after 40 numbers, names do not.
int good(int i, float price) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = uint8_t(i % 2 ? ITEM_TOOL : ITEM_WEAPON);
    r.kind = 300 + i % 40;
    format_text(r.name, sizeof r.name, "Good %d", i);
    r.price = price;
    r.weight = r.full_weight = 1.0f + float(i % 5);
    return obj_store_new(r);
}

void lay_out_trade() {
    reset_creature_tables();
    reset_map_object_table();
    reset_object_store();
    reset_villages();
    reset_conversation();
    std::memset(&Plr, 0, sizeof Plr);
    Plr.days_played = 40;
    messages_suppressed = true;
    VillageRecord v{};
    // The record is saved before the people and goods that carry the village's number are made.
    save_village(VILLAGE, v);
    for (int p = 0; p < PEOPLE; ++p) {
        CreatureRecord& c = Cre[p];
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        c.kind = 530;
        c.lauma = VILLAGE;
        c.sotu = uint32_t(5000 + p);
        // The slot's reference and the creature's own sotu must hold the same number.
        CreSlotRefs[p] = int32_t(c.sotu);
        for (int s = 0; s < 10; ++s) {
            // Numbers from 1000 up keep the villagers' goods apart by name from those on the map
            // (0 to 399) and in the pack (0 to 99): person 3, slot 4 holds "Good 1034".
            c.inv_id[s] = good(1000 + p * 10 + s, 5.0f);
            c.inv_count[s] = 2;
        }
        put_object_on_map(MK_CREATURE, 100 + p, 100, CRE_REF_BASE + p, 1);
    }
    // Starts at 20 as the people already take that many records. The last item, 9999, lies at
    // (149, 83), so none shares a square with the people at y 100.
    for (int i = PEOPLE; i < MAP_OBJECTS; ++i) {
        const int id = good(i % 400, 3.0f);
        ObjectRecord r;
        obj_record(id, r);
        r.ownerID = VILLAGE;
        // The owner is set on a copy, so the map gets the id returned for the changed record, not
        // the one from good().
        put_object_on_map(MK_ITEM, 50 + i % 300, 50 + i / 300, obj_store_record(r), 1);
    }
    for (int s = 0; s < SLOTS; ++s) {
        // Prices run from 0.5 to 16.5 and counts from 1 to 3: slot 20 holds three at 3.5.
        Plr.plr_inv_id[s] = good(s, 0.5f + float(s % 17));
        Plr.plr_inv_count[s] = uint8_t(1 + s % 3);
    }
    talk.talk_target = 0;
    talk.chat_mode = CHAT_TRADE;
    load_talk_village(VILLAGE);
}

void BM_SuggestItems(benchmark::State& state) {
    if (!open_game_screen()) {
        state.SkipWithError("no video");
        return;
    }
    const WaitScene scene;
    static BenchFolder folder("talk");
    folder.enter();
    lay_out_trade();
    // The layout switched messages off; they are on again here so that his words are part of the
    // time.
    messages_suppressed = false;
    for (auto _ : state) {
        suggest_items(120.0f);
        // Emptied each pass, or the transcript could grow with the iterations.
        talk_transcript.clear();
    }
    state.SetLabel("renderer open; goal under 1 ms");
}
BENCHMARK(BM_SuggestItems)->Name("BM_SuggestItems/100slots")->Unit(benchmark::kMillisecond);

}  // namespace
