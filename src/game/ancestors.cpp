// The ancestors: the texts of a death, the slot folders that keep the dead,
// their memorial pages and the list of late characters.
#include "game/ancestors.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/healing.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/turn_state.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/regions.h"
#include "maps/terrain_types.h"
#include "objects/object_store.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"

// Turns the player record at death into words, keeps the dead character in a ring of slot folders
// on disk, and shows those slots as memorial pages and a list that can be browsed. write_ancestor
// builds the four death texts from the live record and stores them beside that record, and
// draw_memorial later prints the stored texts instead of composing them again. The two sides meet
// in read_ancestor, which checks a slot before anything from it is used. The list fills the shared
// table with scan_ancestors first, then orders it with ancestor_order, which does not touch the
// disk. Many phrases are ring texts, so text that must last is copied into a buffer of its own.
char death_ailment_name[64] = "";
// A picture of the disk at the last scan. write_ancestor and the list both rescan before they use
// it; ancestor_order trusts whatever is here.
AncestorList ancestors;

namespace {

// The same -99 as in the switches of cause_text and death_text. It gets a name because a bleeding
// needs a second cause, cause_of_bleeding, to say what started it.
constexpr int CAUSE_BLEEDING = -99;

std::string slot_folder(int slot) { return "ANCESTORS/" + std::to_string(slot); }

// The creature of a cause code, with an article; "a creature" for a slot
// that holds nobody.
const char* creature_phrase(int slot) {
    // The range is tested before Cre is indexed, so a stale or oversized code still gives a
    // phrase.
    if (slot < 0 || slot >= CRE_SLOTS || Cre[slot].name[0] == 0) return "a creature";
    return with_indefinite_article(creature_name(slot, 0));
}

void capitalise(char* text) {
    // The cast keeps Latin-1 letters above 127 from reaching the conversion as negative numbers
    // where char is signed. Empty text stays as it is.
    if (text[0]) text[0] = char(latin1_upper(static_cast<unsigned char>(text[0])));
}

void lower_first(char* text) {
    if (text[0]) text[0] = char(latin1_lower(static_cast<unsigned char>(text[0])));
}

// Builds a catalogue key from the kind and the sex, such as "PP_SUBJ:FEM" for sex 2; every other
// value of sex takes the MASC entry. The result is ring text, so callers that change it copy it
// first.
const char* pronoun(const PlayerRecord& rec, const char* kind) {
    char key[32];
    format_text(key, sizeof key, "%s:%s", kind, rec.sex == 2 ? "FEM" : "MASC");
    return ring_copy(message_by_key(key));
}

}  // namespace

// Codes of 0 and up name a creature slot, negative ones a fixed cause. Forms 0 and 1 have their
// own wording and any other form gives the death wording. A negative code without a case keeps the
// three general phrases set at the top, so the result is never empty.
char* cause_text(int code, int form) {
    char* out = next_ring_text();
    const char* f0 = "being hurt";
    const char* f1 = "was hurt";
    const char* f10 = "killed by death";
    if (code >= 0) {
        const char* who = creature_phrase(code);
        if (form == 0) format_text(out, TEXT_RING_BYTES, "being hit by %s", who);
        else if (form == 1) format_text(out, TEXT_RING_BYTES, "was hit by %s", who);
        else format_text(out, TEXT_RING_BYTES, "killed by %s", who);
        return out;
    }
    switch (code) {
        case -99: f0 = "having started to bleed"; f1 = "was bleeding"; f10 = "bled to death"; break;
        case -105: f0 = "felling into a trap"; f1 = "was hurt by a trap"; f10 = "killed by a trap"; break;
        case -107: f0 = "getting a frostbite"; f1 = "was freezing"; f10 = "froze to death"; break;
        case -108: f0 = "a misfortunate climbing attempt"; f1 = "was hurt while falling"; f10 = "died from a fall"; break;
        case -109: {
            // The ailment comes from the global and not from a record, so this wording fits the
            // character dying now. Memorials of earlier dead rely on their stored texts instead.
            const char* a = death_ailment_name;
            if (form == 0) format_text(out, TEXT_RING_BYTES, "starting to suffer from %s", a);
            else if (form == 1) format_text(out, TEXT_RING_BYTES, "was suffering from %s", a);
            else format_text(out, TEXT_RING_BYTES, "died from %s", a);
            return out;
        }
        case -110: f0 = "treating a wound"; f1 = "was bleeding from the wound"; f10 = "bled to death"; break;
        case -111: f0 = "being burned by fire"; f1 = "was burned by fire"; f10 = "burned to death"; break;
        default: break;
    }
    copy_text(out, TEXT_RING_BYTES, form == 0 ? f0 : form == 1 ? f1 : f10);
    return out;
}

char* death_text(const PlayerRecord& rec) {
    char* out = next_ring_text();
    switch (rec.cause_of_death) {
        case -100: copy_text(out, TEXT_RING_BYTES, "drowned"); break;
        case -101: copy_text(out, TEXT_RING_BYTES, "starved to death"); break;
        case -102: copy_text(out, TEXT_RING_BYTES, "died from lack of water"); break;
        case -103: copy_text(out, TEXT_RING_BYTES, "quit living"); break;
        case -104: copy_text(out, TEXT_RING_BYTES, "died from severe injuries"); break;
        case -106: copy_text(out, TEXT_RING_BYTES, "got a fatal wound"); break;
        case -107: copy_text(out, TEXT_RING_BYTES, "froze to death"); break;
        case -109: format_text(out, TEXT_RING_BYTES, "died from %s", death_ailment_name); break;
        case -112: copy_text(out, TEXT_RING_BYTES, "drowned after fainting in the freezing water"); break;
        case -99:
            // The bleeding is traced one step back: with cause_of_bleeding -105 and form 0 the
            // text becomes "bled to death after" followed by the trap phrase. cause_text takes a
            // ring text of its own, so out is not overwritten while it is being formatted.
            format_text(out, TEXT_RING_BYTES, "bled to death after %s", cause_text(rec.cause_of_bleeding, 0));
            break;
        default: copy_text(out, TEXT_RING_BYTES, "died"); break;
    }
    return out;
}

// ------------------------------------------------------------ the slot

namespace {

// The four texts of the death.
struct DeathTexts {
    // cause is a short phrase without a capital or full stop, which draw_memorial adds. sentence
    // is the longer account beginning with a pronoun. cell and area are joined into one sentence
    // on the full page.
    char cause[ANC_TEXT_BYTES];
    char sentence[ANC_TEXT_BYTES];
    char cell[ANC_TEXT_BYTES];
    char area[ANC_TEXT_BYTES];
};

// Composes the texts from up to three causes: the fainting, the fatal wound and the death. For a
// fainting of -107, a fatal wound from a wolf's slot and a death of -104, cause is "killed by a
// wolf while unconscious". The sentence then runs "fainted after getting a frostbite. While
// unconscious", the pronoun, "was hit by a wolf and died from severe injuries".
void build_death_texts(const PlayerRecord& rec, DeathTexts& t) {
    // Clearing everything first leaves cell and area as empty strings when the player has no
    // position and the last block is skipped.
    std::memset(&t, 0, sizeof t);
    // This pointer is ring text and is used again at the end of the sentence, after several more
    // ring texts have been taken. Adding many more in between could let the ring come round to it;
    // copy it if that is needed.
    const char* death = death_text(rec);
    char fainting[ANC_TEXT_BYTES] = "";
    // Zero in a cause field means no such cause here. An empty fainting text then serves as the
    // flag that the character did not faint.
    if (rec.cause_of_fainting != 0) {
        if (rec.cause_of_fainting == CAUSE_BLEEDING)
            format_text(fainting, sizeof fainting, "started to bleed after %s and fainted from the bloodloss",
                        cause_text(rec.cause_of_bleeding, 0));
        else
            format_text(fainting, sizeof fainting, "fainted after %s", cause_text(rec.cause_of_fainting, 0));
    }
    // A fatal wound decides the short cause text ahead of the cause of death, which is used when
    // there is no such wound.
    const int fatal = rec.cause_of_fatal_wound;
    if (fatal != 0) {
        copy_text(t.cause, sizeof t.cause, cause_text(fatal, 10));
        if (fatal == CAUSE_BLEEDING) {
            append_text(t.cause, sizeof t.cause, " after ");
            append_text(t.cause, sizeof t.cause, cause_text(rec.cause_of_bleeding, 0));
        } else if (fainting[0]) {
            append_text(t.cause, sizeof t.cause, " while unconscious");
        }
    } else {
        copy_text(t.cause, sizeof t.cause, death);
    }
    char subject[64];
    copy_text(subject, pronoun(rec, "PP_SUBJ"));
    capitalise(subject);
    format_text(t.sentence, sizeof t.sentence, "%s ", subject);
    if (fainting[0]) {
        append_text(t.sentence, sizeof t.sentence, fainting);
        append_text(t.sentence, sizeof t.sentence, ". While unconscious ");
        append_text(t.sentence, sizeof t.sentence, pronoun(rec, "PP_SUBJ"));
        append_text(t.sentence, sizeof t.sentence, " ");
    }
    // A fatal bleeding is left out because the death text for -99 already tells of it; adding it
    // would say the same thing twice.
    if (fatal != 0 && fatal != CAUSE_BLEEDING) {
        append_text(t.sentence, sizeof t.sentence, cause_text(fatal, 1));
        append_text(t.sentence, sizeof t.sentence, " and ");
    }
    append_text(t.sentence, sizeof t.sentence, death);

    // Where it happened: the cell and the area of the world, on a local map
    // the world cell under the player (the local map spans five cells).
    if (player_x >= 0) {
        const int wx = plr_world_x(), wy = plr_world_y();
        // The place text of the map panel, as the player last read it there
        // (it ends in the region's name), and the cultural area around it
        // ("in northern Koivula"): the region is named once.
        copy_text(t.cell, sizeof t.cell, world_place_text(0, 0, 0));
        copy_text(t.area, sizeof t.area, culture_area_text(wx, wy, 1));
    }
}

// Returns false when the source cannot be read. write_ancestor ignores that result, so a character
// without a portrait or a log is still kept.
bool copy_file_to(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(resolve_path_ci(from), bytes, 64u << 20)) return false;
    return write_file_unsynced(to, bytes.data(), bytes.size());
}

// Empties a slot folder whatever its files are called, then removes it.
bool clear_slot_folder(const std::string& folder) {
    // No folder counts as success, as for a slot used for the first time.
    if (!path_exists(folder)) return true;
    return remove_folder_tree(folder);
}

}  // namespace

// The texts are built first, while the game's state is still that of the death. The scan comes
// before the slot is chosen because it supplies the last slot written. Failing to make a folder
// ends the program with a message, while failing to write the record returns -1.
int write_ancestor() {
    DeathTexts t;
    build_death_texts(Plr, t);
    scan_ancestors();

    // The buffer starts as zeros and each text copies at most 1023 bytes, so byte 1023 of every
    // text field stays a terminator. The texts lie at 0, 1024, 2048 and 3072.
    std::vector<uint8_t> anc(ANC_FILE_SIZE, 0);
    std::memcpy(anc.data(), t.cause, ANC_TEXT_BYTES - 1);
    std::memcpy(anc.data() + ANC_TEXT_BYTES, t.sentence, ANC_TEXT_BYTES - 1);
    std::memcpy(anc.data() + 2 * ANC_TEXT_BYTES, t.cell, ANC_TEXT_BYTES - 1);
    std::memcpy(anc.data() + 3 * ANC_TEXT_BYTES, t.area, ANC_TEXT_BYTES - 1);
    // Set in the live record before it is copied, so the stored record and the separate format
    // byte carry the same version.
    Plr.plr_version = PLR_FORMAT_VERSION;
    anc[ANC_FORMAT_OFFSET] = uint8_t(PLR_FORMAT_VERSION & 0xFF);
    // The record is stored as raw bytes from 16388 to the end of the file at 22104, so it may take
    // at most 5716 bytes. A change to the layout of PlayerRecord changes the file format too.
    std::memcpy(anc.data() + ANC_RECORD_OFFSET, &Plr, sizeof Plr);

    if (!make_folder(resolve_path_ci("ANCESTORS"))) exit_with_message("Could not create ANCESTORS folder!");
    // Goes round the ring of 50: after slot 48 comes 49, after 49 comes 0. An unknown last slot
    // counts as 0, so the first ancestor goes to slot 1.
    const int slot = ancestors.last + 1 >= ANCESTOR_SLOTS ? 0 : ancestors.last + 1;
    char number[32];
    format_text(number, sizeof number, "%d\n", slot);
    // Written before the folder is filled, so the next scan starts from this slot even if its
    // record could not be written, and the next death moves on to the following one.
    write_file_atomic(resolve_path_ci("ANCESTORS") + "/lastentry.txt", std::string_view(number));

    const std::string folder = resolve_path_ci("ANCESTORS") + "/" + std::to_string(slot);
    // When the ring has come round, this deletes the older ancestor in the slot. Clearing the
    // whole folder keeps files under the former name from staying beside the new ones.
    if (!clear_slot_folder(folder) || !make_folder(folder)) {
        char text[300];
        format_text(text, sizeof text, "Could not create %s folder!", folder.c_str());
        exit_with_message(text);
    }
    const std::string name = character_name;
    const std::string home = character_folder();
    {
        // read_ancestor finds the .ANC file through this name, so the line must match the file
        // names used below.
        std::string line = name + "\n";
        write_file_unsynced(folder + "/charfile.txt", line.data(), line.size());
    }
    copy_file_to(home + "/portrait.png", folder + "/portrait.png");
    // The record first: the character folder may go only once it is whole.
    if (!write_file_atomic(folder + "/" + name + ".ANC", anc.data(), anc.size())) return -1;
    write_file_unsynced(folder + "/" + name + ".OBJ", Objects, sizeof Objects);
    // The creatures as they stand on the map at the death, not as the last
    // save left them.
    cre_save_to_crs();
    const std::vector<CreatureRecord>& creatures = crs_records();
    // Without creature records in memory the character's saved .CRS file is copied instead.
    if (!creatures.empty())
        write_file_unsynced(folder + "/" + name + ".CRS", creatures.data(), creatures.size() * sizeof(CreatureRecord));
    else
        copy_file_to(home + "/" + name + ".CRS", folder + "/" + name + ".CRS");
    copy_file_to(home + "/" + name + ".VIL", folder + "/" + name + ".VIL");
    copy_file_to(home + "/KILL.LOG", folder + "/KILL.LOG");
    copy_file_to(home + "/msglog.txt", folder + "/msglog.txt");
    // A plain text copy of the four texts, one per line. The memorial pages read theirs from the
    // .ANC file.
    std::string messages;
    for (const char* line : {t.cause, t.sentence, t.cell, t.area}) {
        messages += line;
        messages += "\n";
    }
    write_file_unsynced(folder + "/deathmsg.txt", messages.data(), messages.size());
    // Moved on only once the record is written, so after a return of -1 the table still names the
    // earlier slot.
    ancestors.last = slot;
    return slot;
}

// Nothing is written to the caller's buffers until every check has passed, so on false they keep
// their old contents. Any of the four texts may be null when it is not wanted, as in
// scan_ancestors.
bool read_ancestor(int slot, char* name, int name_cap, PlayerRecord& rec, char cause[ANC_TEXT_BYTES],
                   char sentence[ANC_TEXT_BYTES], char cell[ANC_TEXT_BYTES], char area[ANC_TEXT_BYTES]) {
    if (slot < 0 || slot >= ANCESTOR_SLOTS) return false;
    const std::string folder = resolve_path_ci(slot_folder(slot));
    std::string line;
    if (!read_text_file(resolve_path_ci(folder + "/charfile.txt"), line, 4096)) return false;
    // Cuts the name at the first line end of either kind, since it becomes part of a file name.
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) line.resize(end);
    // The name is joined into a path, so an empty one, or one with a slash or "..", makes the slot
    // count as not whole.
    if (line.empty() || line.find('/') != std::string::npos || line.find("..") != std::string::npos) return false;
    std::vector<uint8_t> anc;
    const std::string file = resolve_path_ci(folder + "/" + line + ".ANC");
    // The size must be exactly 22104. It is tested before reading, and again on what was read,
    // because the copies below use fixed offsets without further checks.
    if (file_size(file) != ANC_FILE_SIZE || !read_whole_file(file, anc, ANC_FILE_SIZE + 1) ||
        anc.size() != size_t(ANC_FILE_SIZE))
        return false;
    copy_text(name, size_t(name_cap), line.c_str());
    std::memcpy(&rec, anc.data() + ANC_RECORD_OFFSET, sizeof rec);
    rec.name[sizeof rec.name - 1] = 0;
    char* texts[4] = {cause, sentence, cell, area};
    for (int i = 0; i < 4; ++i)
        if (texts[i]) copy_field(texts[i], ANC_TEXT_BYTES, reinterpret_cast<const char*>(anc.data()) + i * ANC_TEXT_BYTES,
                                 ANC_TEXT_BYTES);
    return true;
}

void scan_ancestors() {
    // Also sets last to 0, which stands when lastentry.txt is missing, holds no number or names a
    // slot outside 0 to 49.
    std::memset(&ancestors, 0, sizeof ancestors);
    for (int slot = 0; slot < ANCESTOR_SLOTS; ++slot) {
        char name[128];
        PlayerRecord rec;
        if (!read_ancestor(slot, name, sizeof name, rec, nullptr, nullptr, nullptr, nullptr)) continue;
        ancestors.present[slot] = true;
        ancestors.days[slot] = rec.days_played;
        // The range is tested before the conversion because turning a float that does not fit into
        // an integer is undefined. A NaN fails both comparisons and gives 0 as well.
        ancestors.km[slot] = rec.journeyed_km > 0 && rec.journeyed_km < 1e9f ? int32_t(rec.journeyed_km) : 0;
    }
    std::string text;
    if (read_text_file(resolve_path_ci("ANCESTORS/lastentry.txt"), text, 64)) {
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str() && v >= 0 && v < ANCESTOR_SLOTS) ancestors.last = int(v);
    }
}

// Walks down from the last slot to 0, then from 49 to just above it. With last at 2 and slots 0,
// 1, 2 and 49 present, the order is 2, 1, 0, 49. Any order letter other than 'L' or 'J' leaves it
// so.
int ancestor_order(char order, int out[ANCESTOR_SLOTS]) {
    int n = 0;
    for (int s = ancestors.last; s >= 0; --s)
        if (ancestors.present[s]) out[n++] = s;
    for (int s = ANCESTOR_SLOTS - 1; s > ancestors.last; --s)
        if (ancestors.present[s]) out[n++] = s;
    if (order == 'L' || order == 'J') {
        const int32_t* key = order == 'L' ? ancestors.days : ancestors.km;
        // A bubble sort: equal values keep their newest-first order.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j + 1 < n - i; ++j)
                if (key[out[j]] < key[out[j + 1]]) std::swap(out[j], out[j + 1]);
    }
    return n;
}

// ------------------------------------------------------------ the pages

void memorial_life_lines(const PlayerRecord& rec, char* lived, size_t lived_cap, char* journey, size_t journey_cap) {
    char subject[64];
    copy_text(subject, pronoun(rec, "PP_SUBJ"));
    capitalise(subject);
    format_text(lived, lived_cap, "%s died at %d winters old, having spent %d days of adventuring life.", subject,
                int(rec.winters), int(rec.days_played));
    // Whole kilometres, rounded down (a damaged record's distance is none).
    const int km = rec.journeyed_km > 0 && rec.journeyed_km < 1e9f ? int(rec.journeyed_km) : 0;
    format_text(journey, journey_cap, "%s journeyed a total distance of %d kilometers.", subject, km);
}

// Reads the slot from disk on each call and returns 0 without drawing when the slot is not whole
// or there is no screen. The full page and the list row share this code: both show portrait, name,
// cause and the two life lines, and the full page adds the account of the death.
int draw_memorial(const char* slot_text, int y, int full) {
    char* end = nullptr;
    const long slot = std::strtol(slot_text ? slot_text : "", &end, 10);
    char name[128];
    PlayerRecord rec;
    static char cause[ANC_TEXT_BYTES], sentence[ANC_TEXT_BYTES], cell[ANC_TEXT_BYTES], area[ANC_TEXT_BYTES];
    if (end == slot_text || !read_ancestor(int(slot), name, sizeof name, rec, cause, sentence, cell, area)) return 0;
    if (!screen_ready()) return 0;
    const Uint32 yellow = map_rgb(252, 252, 84), white = map_rgb(255, 255, 255), khaki = map_rgb(240, 230, 140);
    int top = y;
    if (full) {
        fill_canvas_rect(5, 5, 790, line_height + 4, map_rgb(60, 90, 152));
        draw_text_at(10, 7, "Memorial Page", yellow, 0);
        top = y;
    }
    // The summary portrait is five lines high in a row of six, which leaves a line between
    // entries.
    const int size = full ? 200 : 5 * line_height;
    char portrait[300];
    format_text(portrait, sizeof portrait, "ANCESTORS/%ld/portrait.png", slot);
    // A portrait that cannot be loaded leaves its square blank and the text keeps its place. The
    // surface is released here once drawn.
    if (SDL_Surface* picture = load_picture(resolve_path_ci(portrait).c_str())) {
        draw_picture_fitted(nullptr, picture, 10, top, size, size);
        SDL_FreeSurface(picture);
    }
    const int x = 20 + size;
    char line[1200];
    format_text(line, sizeof line, "%s %s", rec.name, rec.second_name);
    draw_text_at(x, top, line, yellow, 1);
    char c[ANC_TEXT_BYTES + 2];
    copy_text(c, sizeof c, cause);
    capitalise(c);
    append_text(c, sizeof c, ".");
    draw_text_at(x, top + line_height, c, white, 1);
    int ty = top + 2 * line_height;
    const char* subject_l = pronoun(rec, "PP_SUBJ");
    char subject[64];
    copy_text(subject, subject_l);
    capitalise(subject);
    const char* possessive = pronoun(rec, "PP_GEN");
    const int width = 780 - x;
    if (full) {
        SeasonRecord season;
        // A day or month of 0 in the record is taken as 1. The flags 0x24 ask date_text for the
        // running form with season and month phrase: "in ..., during ...".
        season_of_date(rec.day ? rec.day : 1, rec.month ? rec.month : 1, season);
        format_text(line, sizeof line, "%s faced %s end %s.", subject, possessive, date_text(0x24, season));
        add_text_to_word_buffer(true, line);
        format_text(line, sizeof line, "%s %s became the place of %s death.", cell, area, possessive);
        add_text_to_word_buffer(false, line);
        char there[ANC_TEXT_BYTES + 16];
        // The stored sentence begins with a capital for use on its own. It is copied and lowered
        // so that "He drowned" reads "There he drowned."
        copy_text(there, sizeof there, sentence);
        lower_first(there);
        format_text(line, sizeof line, "There %s.", there);
        add_text_to_word_buffer(false, line);
        ty += line_height;
        // The text is laid out twice at the same place and width, and the height from the first
        // call puts the life lines two lines below its end.
        const int h = draw_tagged_text(x, ty, width, -1, khaki, 1);
        draw_tagged_text(x, ty, width, 0, khaki, 1);
        ty += h + 2 * line_height;
    }
    char lived[200], journey[200];
    memorial_life_lines(rec, lived, sizeof lived, journey, sizeof journey);
    draw_text_at(x, ty, lived, white, 1);
    draw_text_at(x, ty + line_height, journey, white, 1);
    return (full ? size : 6 * line_height);
}

int write_ancestor_memorial(int y, const char* slot, int full) { return draw_memorial(slot, y, full); }

namespace {

// The panel fills the bottom 100 rows of the 800 by 600 canvas. The page size and the mouse test
// in show_ancestors depend on these two values as well.
constexpr int PANEL_Y = 500, PANEL_H = 100;

void draw_backdrop() {
    clear_screen();
    if (SDL_Surface* backdrop = background_picture(BG_DEATHSCENE))
        draw_picture_fitted(nullptr, backdrop, 0, 0, 800, 600);
    draw_title_bar(5, 5, 790, "List of late characters - The ancestors to remember:", 0);
    fill_canvas_rect(0, PANEL_Y, 800, PANEL_H, map_rgb(56, 88, 120));
}

// Draws one memorial and holds it until a key comes. It does not bring back the earlier screen;
// the list redraws itself on its next turn.
void full_page(int slot, bool death) {
    draw_backdrop();
    char number[16];
    format_text(number, sizeof number, "%d", slot);
    draw_memorial(number, 30, 1);
    const Uint32 yellow = map_rgb(252, 252, 84);
    if (death) {
        draw_text_at(20, PANEL_Y + 10, "You are dead.", map_rgb(255, 255, 255), 0);
        draw_text_at(20, PANEL_Y + 30, "The remains of your earthly body leaves behind", yellow, 0);
        draw_text_at(20, PANEL_Y + 40, "as your spirit starts its journey to the otherworld - the place where the dead live.",
                     yellow, 0);
    }
    draw_key_caption(20, PANEL_Y + 70, "Press a key to continue");
    present_screen();
    wait_key();
}

}  // namespace

void show_ancestors(int slot) {
    if (!screen_ready()) return;
    // A slot shows its death screen once and returns without the list. Any negative number opens
    // the list.
    if (slot >= 0) {
        fade(nullptr, 0.5f, 1);
        full_page(slot, true);
        return;
    }
    // Paired with the restore under the same name at the end. The loop is left only by its break,
    // so the restore is always reached.
    save_screen_under("ancbg");
    fade(nullptr, 0.5f, 1);
    scan_ancestors();
    int order[ANCESTOR_SLOTS];
    int n = ancestor_order('P', order);
    // Rows per page after the panel and four lines of margin. With a line height of 14 this is
    // (600 - 100 - 56) / 84 = 5. The line height must not exceed 50, or the result is 0 and the
    // page count below divides by it.
    const int per_page = (600 - PANEL_H - 4 * line_height) / (6 * line_height);
    int page = 0, chosen = 0;
    for (;;) {
        // Rounds up: 12 ancestors at 5 a page give (12 + 4) / 5 = 3 pages. An empty list still has
        // one page to show its message on.
        const int pages = n == 0 ? 1 : (n + per_page - 1) / per_page;
        if (page >= pages) page = pages - 1;
        draw_backdrop();
        const int first = page * per_page;
        const int top = 5 + 2 * line_height;
        for (int i = first; i < n && i < first + per_page; ++i) {
            const int y = top + (i - first) * 6 * line_height;
            // Drawn before the memorial so that the highlight lies under its text and portrait.
            if (i == chosen) draw_translucent_rect(5, y - 2, 790, 6 * line_height - 2, map_rgb(60, 90, 152), 128);
            char number[16];
            format_text(number, sizeof number, "%d", order[i]);
            draw_memorial(number, y, 0);
        }
        const Uint32 white = map_rgb(255, 255, 255);
        // The list's own label colour, whatever the last screen left.
        KeyLabelColour labels(white);
        draw_text_at(10, PANEL_Y + 6,
                     n ? "Select an ancestor by mouse click or cursor keys and [ENTER] to display a memorial page."
                       : "There are no deceased characters.",
                     white, 0);
        draw_key_caption(10, PANEL_Y + 24, "ESC.Exit");
        draw_text_at(10, PANEL_Y + 44, "List order:", white, 0);
        draw_key_caption(110, PANEL_Y + 44, "P.Played, from latest to earliest");
        draw_key_caption(400, PANEL_Y + 44, "L.Longest living");
        draw_key_caption(560, PANEL_Y + 44, "J.Journeyed distance");
        if (page > 0) draw_key_caption(10, PANEL_Y + 70, "PgUp.Previous page");
        if (page + 1 < pages) draw_key_caption(200, PANEL_Y + 70, "PgDn.Next page");
        if (pages > 1) {
            char text[40];
            format_text(text, sizeof text, "Page %d of %d", page + 1, pages);
            draw_text_at(660, PANEL_Y + 74, text, white, 0);
        }
        present_screen();
        const int key = wait_key();
        if (key == KEY_ESC || key == KEY_WINDOW_CLOSED) break;
        // Lets the order letters work in either case: 'p' is 112 and becomes 80, 'P'.
        const int upper = key >= 'a' && key <= 'z' ? key - 32 : key;
        if (upper == 'P' || upper == 'L' || upper == 'J') {
            n = ancestor_order(char(upper), order);
            // The same index means another ancestor after sorting, so the choice goes back to the
            // top.
            page = chosen = 0;
        } else if (key == KEY_PGUP && page > 0) {
            --page;
            // The choice moves to the first row of the new page; otherwise ENTER would open an
            // entry that is not on view.
            chosen = page * per_page;
        } else if (key == KEY_PGDN && page + 1 < pages) {
            ++page;
            chosen = page * per_page;
        } else if (key == KEY_UP && chosen > 0) {
            --chosen;
            // The page follows the choice: at 5 a page, going up from entry 5 to 4 turns back to
            // page 0.
            page = chosen / per_page;
        } else if (key == KEY_DOWN && chosen + 1 < n) {
            ++chosen;
            page = chosen / per_page;
        } else if (key == KEY_ENTER && n > 0) {
            full_page(order[chosen], false);
        } else if (mouse_flag && n > 0 && mouse_y >= top && mouse_y < PANEL_Y) {
            // Turns the height of the click into a row. With a line height of 14 the top is 33, so
            // a click at 130 gives 97 / 84 = 1, the second row of the page.
            const int i = first + (mouse_y - top) / (6 * line_height);
            // Clicks under the last entry or beyond the last full row choose nothing.
            if (i < n && i < first + per_page) {
                chosen = i;
                full_page(order[chosen], false);
            }
        }
    }
    restore_screen_under("ancbg");
    present_screen();
}

// Clears only the ailment, so that one game's illness cannot appear in the next one's death text.
// The table needs no reset because its users here rescan the disk.
void reset_ancestor_state() { death_ailment_name[0] = 0; }
