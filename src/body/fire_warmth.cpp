// The warmth of fires and fire sites.
#include "body/fire_warmth.h"

#include <algorithm>

#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

constexpr int LIT_AHEAD_MOST = 45;

int warmth_now() { return Plr.total_minutes; }

}  // namespace

int fire_burn_minutes(int index) {
    if (!map_index_valid(index)) return 0;
    const MapObject& f = Data[index];
    if (f.TYPE == MK_FIRE_SITE) return std::max(0, int(f.DATA));
    if (f.TYPE != MK_FIRE) return 0;
    // The total counts every fuel minute the place took, this fire's own
    // fuel among them: what is left over is what the place burnt before.
    const int before = std::max(0, int(f.DATA) - int(f.amount));
    return before + std::max(0, warmth_now() - f.time_stamp);
}

int fire_site_warmth(int x, int y, int mode) {
    int i = find_map_object(MK_FIRE_SITE, x, y);
    int burnt = 0, elapsed = 0;
    if (i >= 0) {
        burnt = fire_burn_minutes(i);
        elapsed = std::max(0, warmth_now() - int(Data[i].expire_minute));
    } else {
        if (mode != 1) return 0;
        i = find_map_object(MK_FIRE, x, y);
        if (i < 0) return 0;
        if (Data[i].time_stamp > warmth_now() + LIT_AHEAD_MOST) return 0;
        burnt = fire_burn_minutes(i) + std::max(0, int(Data[i].DATA)) / 10;
    }
    const int hours = burnt / 60;
    const int per_hour = hours <= 4 ? 8 : hours <= 8 ? 6 : 4;
    const int warmth = burnt / 4 + hours * per_hour - elapsed;
    return std::clamp(warmth, 0, 100);
}

int fire_nearby(int x, int y, int minimum) {
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) best = std::max(best, fire_site_warmth(x + dx, y + dy, 1));
    if (best == 0) return -1;
    return best >= minimum ? 1 : 0;
}
