// The intro, the start menu and its pages.
#include "shell/start_menu.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "game/ancestors.h"
#include "base/config.h"
#include "shell/creation.h"
#include "shell/ending.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "base/debug_log.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "screens/setup_options.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/controller.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "base/platform.h"
#include "ui/sound.h"
#include "base/text_ring.h"
#include "game/save_words.h"

namespace {

// A key or click waiting? A key script stands for the keyboard: its next
// key is taken, and a used-up script counts as a closed window; either
// ends the intro.
bool intro_interrupted() {
    if (test_keys_active()) {
        // The scripted key is read here so that it is spent on ending the intro and isn't left
        // over to answer the start menu.
        read_key();
        return true;
    }
    if (test_keys_used_up()) return true;
    return poll_key_nowait() != 0;
}

// Waits `ms` milliseconds, watching for a key; true when one came.
bool hold(int ms) {
    // SDL's millisecond clock has 32 bits and may wrap, so the loop tests the signed difference.
    // With an end of 0x10 and a clock of 0xFFFFFFF0 the difference is 32 and the wait goes on,
    // where a plain comparison would stop at once.
    const Uint32 end = SDL_GetTicks() + Uint32(ms);
    // The key is looked for before the clock, so even a wait of 0 checks once. The short sleep
    // between checks keeps the loop from taking a whole processor core.
    do {
        if (intro_interrupted()) return true;
        SDL_Delay(5);
    } while (int32_t(end - SDL_GetTicks()) > 0);
    return false;
}

// Fades a line in from black to light grey; true when a key cut it.
bool fade_in_text(int x, int y, const char* text, int delay_ms) {
    // The grey rises from 0 to 248 in steps of 4, the text being drawn over itself each time. A
    // delay of 1 makes the fade last at least 63 milliseconds, and a key is noticed after each
    // step.
    for (int step = 0; step < 63; ++step) {
        const int g = 4 * step;
        draw_text_at(x, y, text, map_rgb(g, g, g), 0);
        present_screen();
        SDL_Delay(Uint32(delay_ms));
        if (intro_interrupted()) return true;
    }
    return false;
}

// The folder name with its length bounded for a page line.
std::string bounded_path(const std::string& path) {
    // A path of 90 letters passes whole; one of 91 keeps its first 87 and gets three dots, which
    // makes 90 again. At 8 pixels a letter that is 720, so a line begun at x 20 ends at 740,
    // inside the 780 wide page windows.
    if (path.size() <= 90) return path;
    return path.substr(0, 87) + "...";
}

// show_intro_legend prints these 10 pixels apart from y 400, so the eleven lines end at y 500 and
// a twentieth would stand at 590, the last that fits a screen 600 high. Lines are centred at 4
// pixels for half a letter, so one of more than 100 letters would begin off the left edge.
const char* const intro_legend[] = {
    "Many tales are told of the winter that came first of all.",
    "The old ones say the land lay under ice and did not dream.",
    "Then the sun-bird laid an egg on the knee of the sleeping sea,",
    "and the egg broke, and its pieces became the sky and the earth.",
    "From the yolk the sun was made, from the white the pale moon,",
    "and the dark shell became the forests that never end.",
    "The waters woke and ran; the fells rose; the wind found its voice.",
    "Spirits came to dwell in the trees, the lakes and the stones,",
    "and the first people came with the reindeer out of the east.",
    "They took only what they needed, and thanked the land for it.",
    "So the land kept them through the long winters. So it may keep you.",
};

// Puts the finished page on the screen and drops the key that closes it. Callers come here only
// with a screen ready and use wait_key alone otherwise, so a page takes one key in both cases.
void page_wait_key(int x, int y) {
    draw_key_caption(x, y, " Press a key ");
    present_screen();
    wait_key();
}

}  // namespace

// ------------------------------------------------------------ version

const char* version_text() {
    char* text = next_ring_text();
    // The built-in text goes in first and stays when the file is missing or has no line to give.
    // The result lives in the text ring, so a caller that keeps it for long must copy it.
    copy_text(text, 80, "1.0 (stable)");
    FILE* file = open_file_ci("verno.ksm", "r");
    if (file != nullptr) {
        char line[80];
        if (read_data_line(line, sizeof line, file) != nullptr) copy_text(text, 80, line);
        std::fclose(file);
    }
    return text;
}

void draw_logo_and_version(int x, int y) {
    if (!screen_ready()) return;
    draw_picture("logotext.png", x, y);
    char line[100];
    format_text(line, sizeof line, "Version %s", version_text());
    // Centres the line under the logo on x + 98, at 8 pixels a letter. "Version 1.0 (stable)" has
    // 20 letters and is 160 wide, so with x at 300 it begins at 318.
    const int width = 8 * int(std::strlen(line));
    draw_text_at(x + 98 - width / 2, y + 50, line, map_rgb(238, 232, 170), 0);
}

// ------------------------------------------------------------ intro

void fade_in_line(int y, int x, const char* text) {
    // Unlike fade_in_text this takes y before x and doesn't look for keys, so a line once begun is
    // faded in to its end.
    for (int step = 0; step < 63; ++step) {
        const int g = 4 * step;
        draw_text_at(x, y, text, map_rgb(g, g, g), 0);
        if (!no_flush) present_screen();
        SDL_Delay(2);
    }
    // After the grey steps the line is drawn once more in yellow and presented regardless of
    // no_flush, so the finished line is shown even when the steps were not.
    draw_text_at(x, y, text, map_rgb(252, 252, 84), 0);
    present_screen();
}

// Returns 1 when the legend ran to its end and 0 when a key cut it.
int show_intro_legend() {
    int y = 400;
    for (const char* line : intro_legend) {
        // A line of 57 letters, like the first, begins at 400 - 228 = 172, which puts its middle
        // at x 400.
        const int x = 400 - 4 * int(std::strlen(line));
        fade_in_line(y, x, line);
        y += 10;
        // Keys are looked for only in this pause, so a key pressed during a fade takes effect once
        // the line is complete. The pause after the last line can be cut too, and that also gives
        // 0.
        if (hold(3000)) return 0;
    }
    return 1;
}

// A chain of scenes in which any key ends the whole intro, not just the scene it falls in.
// Returning early leaves the screen as it is, and start_menu draws its own background over it.
void intro_scren() {
    if (!screen_ready()) return;
    // The strip is darkened over itself again and again, so that it fades out little by little
    // instead of vanishing at once.
    for (int i = 0; i < 32; ++i) {
        draw_translucent_rect(0, 0, 800, 40, map_rgb(0, 0, 0), 32);
        present_screen();
        SDL_Delay(1);
        if (intro_interrupted()) return;
    }
    // The fade and the hold are joined by ||, so a key during the fade skips the hold as well.
    if (fade_in_text(250, 400, "...far to the North, where the forest never ends.", 1) || hold(3000)) return;
    if (fade_in_text(180, 420, "A life of the wilds, told one turn at a time...", 1) || hold(2000)) return;
    // The old scene is faded and cleared before the new picture is drawn; the second fade is then
    // given the canvas that holds it.
    fade(nullptr, 2.0f, 1);
    clear_screen();
    if (intro_interrupted()) return;
    draw_picture("bg-ksmstart.png", 0, 0, 800, 600);
    fade(canvas, 2.0f, 0);
    if (hold(3000)) return;
    draw_logo_and_version(300, 200);
    present_screen();
    if (hold(3000)) return;
    // Waits for a key only when nobody has pressed one yet; a key that cut the legend has already
    // ended the intro.
    if (show_intro_legend()) {
        present_screen();
        wait_key();
    }
}

// ------------------------------------------------------------ start menu

std::string bonus_material_folder() {
    // Compared without regard to case but returned as written on the disk, so that the page shows
    // the folder's real name. An empty text means there is none, which drops the menu row.
    for (const DirEntry& e : list_matching("*.*"))
        if (e.is_dir && compare_no_case(e.name, "BONUSMATERIAL") == 0) return e.name;
    return "";
}

std::vector<std::string> start_menu_rows(bool museum, bool bonus) {
    // A row's place is its action number, so museum mode blanks rows 0 and 2 and doesn't remove
    // them; removing them would turn ANCESTORS from 3 into 1, the creation menu. QUIT and BONUS
    // MATERIAL come last, as 6 and 7, so leaving them out moves nothing.
    std::vector<std::string> rows = {museum ? "" : "LOAD SAVED CHARACTER", "CREATE A CHARACTER",
                                     museum ? "" : "SETUP", "ANCESTORS", "ABOUT", "CREDITS"};
    if (!museum) {
        rows.push_back("QUIT");
        if (bonus) rows.push_back("BONUS MATERIAL");
    }
    return rows;
}

// The row numbers of start_menu_rows are used unchanged, and anything outside 0 to 7, such as the
// negative row of a closed list, becomes -1. A new row needs this limit raised and a case in
// start_menu.
int start_menu_action(int row) { return row >= 0 && row <= 7 ? row : -1; }

int build_start_menu() {
    const std::vector<std::string> rows = start_menu_rows(museum_mode != 0, !bonus_material_folder().empty());
    list_init(int32_t(map_rgb(240, 230, 140)), "", 615, 80, 180, 125, 0);
    list_set_options(int32_t(map_rgb(255, 255, 255)), "kling", 0, 0);
    // A blank row gets the key -1, as the spacer rows of the other lists do, but it still takes up
    // a row number.
    for (const std::string& row : rows) list_add_entry(row.empty() ? -1 : 0, row.c_str());
    // In museum mode row 0 is blank, so the highlight is moved to CREATE A CHARACTER.
    if (museum_mode && list_header.current == 0) list_header.current = 1;
    return int(rows.size());
}

void draw_maker_caption() {
    if (!screen_ready()) return;
    draw_window(10, 520, 780, 75, "", 0);
    draw_picture("makerlogo.png", 605, 525);
    draw_text_at(20, 530, "Kesmorra is made by a small workshop of northern tale-tellers.",
                 map_rgb(176, 196, 222), 0);
    draw_text_at(20, 545, "Every world is new: no two journeys are the same.", map_rgb(255, 255, 255), 0);
    draw_text_at(20, 560, "Survive the seasons, keep the old ways, and mind the spirits.",
                 map_rgb(240, 230, 140), 0);
}

// Builds the list from the folders alone and stops at SAVED_CHARACTERS_SHOWN, so further
// characters are left out in the order the folders come. A folder with no record and no backup,
// whole or damaged, is not taken for a character.
std::vector<SavedCharacter> list_saved_characters() {
    std::vector<SavedCharacter> found;
    for (const DirEntry& e : list_matching("*.*")) {
        if (!e.is_dir) continue;
        // Read only: the live record is never touched. A character whose
        // record is damaged or gone is listed too while its record or any
        // backup of it is there, whole or not: choosing it tells what was
        // found.
        const CharacterCheck check = check_character(e.name);
        if (check.record == RecordVerdict::Missing && check.backup < 0 && check.damaged_backups.empty()) continue;
        SavedCharacter c{};
        // The name to show and the folder are kept apart because they may differ; loading goes by
        // the folder.
        copy_text(c.name, sizeof c.name, check.name.c_str());
        c.folder = e.name;
        found.push_back(c);
        if (int(found.size()) >= SAVED_CHARACTERS_SHOWN) break;
    }
    return found;
}

namespace {

// A page of lines with a key caption; returns the key that closed it.
int saved_character_page(const char* title, const std::vector<std::string>& lines, const char* caption,
                         bool yes_no) {
    // The page's words are kept in the save's log too.
    for (const std::string& line : lines) debug_log("!saves", line.c_str());
    if (screen_ready()) {
        // The height grows with the lines: four of them give 100, with text from y 250 to 280, the
        // caption at 295 and the window's lower edge at 320.
        const int h = 60 + 10 * int(lines.size());
        draw_window(10, 220, 780, h, title, 0);
        int y = 250;
        for (const std::string& line : lines) {
            // A leading '!' marks a line as a warning; it picks the colour and isn't drawn.
            const bool head = !line.empty() && line[0] == '!';
            // Light text on the dark panel: the warning in a light red.
            draw_text_at(20, y, head ? line.c_str() + 1 : line.c_str(),
                         head ? map_rgb(255, 128, 96) : map_rgb(240, 230, 140), 0);
            y += 10;
        }
        draw_key_caption(20, y + 5, caption);
        present_screen();
    }
    // A page that asks nothing takes any key. A question goes on until Y or N, with ESC and
    // negative keys counted as N, so that nothing is changed in the save without a clear yes.
    for (;;) {
        const int key = wait_key();
        if (!yes_no) return key;
        if (key == 'y' || key == 'Y') return 'Y';
        if (key == 'n' || key == 'N' || key == KEY_ESC || key < 0) return 'N';
    }
}

// A line of the catalogue with its places filled.
std::string catalogue_line(const char* key, std::initializer_list<const char*> values = {}) {
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, save_words(key), values);
    return text;
}

// Checks the chosen character before it is loaded: a list of the save's
// files left from another save is offered to be set aside; a damaged or
// missing record is offered from its newest good backup; a lost file the
// game can go on without is offered to be reset; a character that can't be
// loaded is refused with its reasons and what the player can do, and
// nothing of it is changed. True when the game may be loaded
// (character_name is then set).
bool accept_saved_character(const std::string& folder) {
    // Tested before anything else, so that a record too old to be brought up to date is turned
    // away before the recovery below works on its folder.
    if (check_character(folder).record == RecordVerdict::TooOld) {
        saved_character_page("LOAD SAVED CHARACTER", {std::string("!") + CANT_MIGRATE_TEXT}, " Press a key ", false);
        return false;
    }
    // Set this early because the checks on the save that follow take no folder of their own and
    // work on the current character.
    copy_text(character_name, sizeof character_name, folder.c_str());
    clear_load_notices();
    // Every refusal after this point must go through here: start_menu takes a filled
    // character_name as the sign that a game was chosen, so a name left behind would start the
    // refused one.
    auto refuse = [&] {
        character_name[0] = 0;
        clear_load_notices();
        return false;
    };
    // What a stop or a stranger left in the folder is put right first: the
    // checks below judge the files by the list that judges the save.
    {
        std::vector<std::string> told;
        recover_save_set(character_folder(), &told);
        // What the recovery did is held back as notices for after the load; refuse clears them
        // again, since then there is no load to follow.
        for (const std::string& t : told) tell_after_load(t);
    }
    if (save_list_is_stale()) {
        const std::vector<std::string> lines = {
            catalogue_line("SAVE_LIST_STALE_1"), catalogue_line("SAVE_LIST_STALE_2"),
            catalogue_line("SAVE_LIST_STALE_3"), catalogue_line("SAVE_LIST_STALE_4")};
        // The list is set aside only after a Y, because the || stops at any other answer. A
        // failure to set it aside refuses the character just as the answer N does. The two
        // questions further down are built the same way.
        if (saved_character_page("OUT-OF-DATE LIST OF FILES", lines, "Y.Load them as they are  N.Back", true) !=
                'Y' ||
            !set_stale_save_list_aside())
            return refuse();
    }
    // Checked afresh, since the recovery and the list set aside above may have changed what the
    // folder holds.
    const CharacterCheck check = check_character(folder);
    char line[300];
    const std::vector<LostFile> lost = lost_character_files();
    const bool record_bad = check.record != RecordVerdict::Good;
    // True only when something is lost and each lost file may be reset: of two lost files, one
    // that may not is enough to make it false.
    bool all_resettable = !lost.empty();
    for (const LostFile& l : lost) all_resettable = all_resettable && l.may_reset;
    // Dead ends are sorted out before any question is asked, so the player isn't offered a backup
    // for a character that would then be refused over another file. A bad record with a backup, or
    // losses that can all be reset, pass on to the questions below.
    if ((!lost.empty() && !all_resettable) || (record_bad && check.backup < 0)) {
        std::vector<std::string> lines = {"!This character cannot be loaded:"};
        if (record_bad) {
            if (check.record == RecordVerdict::Missing)
                format_text(line, sizeof line, "%s is missing, and none of its backups is whole.",
                            check.record_file.c_str());
            else
                format_text(line, sizeof line, "%s is damaged (%s), and none of its backups is whole.",
                            check.record_file.c_str(), check.reason.c_str());
            lines.push_back(line);
            for (const std::string& b : check.damaged_backups) lines.push_back(b + ".");
        }
        for (const LostFile& l : lost) lines.push_back(l.line);
        lines.push_back(catalogue_line("SAVE_REFUSED_WHAT_TO_DO_1"));
        lines.push_back(catalogue_line("SAVE_REFUSED_WHAT_TO_DO_2", {folder.c_str()}));
        saved_character_page("LOAD SAVED CHARACTER", lines, " Press a key ", false);
        return refuse();
    }
    // From here a good backup is known to exist, as a bad record without one was refused above.
    if (record_bad) {
        std::vector<std::string> lines;
        format_text(line, sizeof line, "!The character file %s is %s: %s.", check.record_file.c_str(),
                    check.record == RecordVerdict::Missing ? "missing" : "damaged", check.reason.c_str());
        lines.push_back(line);
        format_text(line, sizeof line, "The newest good backup of it is %s, saved on day %d of the game.",
                    check.backup_file.c_str(), check.backup_days);
        lines.push_back(line);
        lines.push_back("Loading the backup puts it in the place of the character file;");
        lines.push_back("what happened after that save is lost. Load the character from the backup?");
        if (saved_character_page("DAMAGED CHARACTER FILE", lines, "Y.Load the backup  N.Back", true) != 'Y' ||
            !restore_empty_character_file())
            return refuse();
    }
    // Asked after the record has been dealt with. A character may need both answers, and a N here
    // refuses it although the backup may already have been put in place.
    if (!lost.empty()) {
        std::vector<std::string> lines = {catalogue_line("SAVE_LOST_HEAD")};
        for (const LostFile& l : lost) {
            lines.push_back(l.line);
            lines.push_back(l.cost);
        }
        lines.push_back(catalogue_line("SAVE_LOST_KEPT"));
        lines.push_back(catalogue_line("SAVE_LOST_ASK"));
        if (saved_character_page("LOST FILES", lines, "Y.Reset and go on  N.Leave it untouched", true) != 'Y' ||
            !go_on_without(lost))
            return refuse();
    }
    return true;
}

}  // namespace

// Returns nothing: the outcome is in character_name, which start_menu reads afterwards.
void choose_saved_character() {
    const std::vector<SavedCharacter> saved = list_saved_characters();
    if (saved.empty()) {
        if (screen_ready()) {
            // In a window of its own, over the start menu's rows.
            draw_window(610, 80, 180, 60, "LOAD SAVED CHARACTER", WIN_SMOKE);
            draw_text_at(618, 104, "No saved files!", map_rgb(240, 230, 140), 0);
            draw_text_at(618, 119, "Press a key...", map_rgb(240, 230, 140), 0);
            present_screen();
        }
        wait_key();
        return;
    }
    list_init(int32_t(map_rgb(240, 230, 140)), "LOAD SAVED CHARACTER", 610, 80, 180, 300, 6);
    list_set_options(int32_t(map_rgb(255, 255, 255)), "kling", 0, 0);
    // Characters are added first, so a row number is also the index into saved. With three of them
    // the rows are 0 to 2, the blank is 3 and ESC is 4, and the range test below turns the last
    // two away. A character without a name is shown by its folder.
    for (const SavedCharacter& c : saved) list_add_entry(0, c.name[0] ? c.name : c.folder.c_str());
    list_add_entry(-1, "");
    list_add_entry(KEY_ESC, "<ESC>.Exit");
    list_draw();
    const int row = LIST_Go();
    if (row >= 0 && row < int(saved.size())) {
        // Takes the list off the screen by bringing back the picture start_menu saved, so that the
        // questions about the save are not drawn over it.
        if (screen_ready()) restore_screen_backup();
        accept_saved_character(saved[size_t(row)].folder);
    }
}

// Returns 1 once create_character has run and 0 when the menu was left. The 1 doesn't tell whether
// a character was made; start_menu looks at character_name for that.
int creation_mode_menu() {
    list_init(int32_t(map_rgb(240, 230, 140)), "CHARACTER CREATION", 610, 80, 180, 125, 6);
    list_set_options(int32_t(map_rgb(255, 255, 255)), "kling", 0, 0);
    list_add_entry('Q', "Q.Quick and easy");
    list_add_entry('C', "C.Custom");
    list_add_entry(-1, "");
    list_add_entry('E', "E.Custom - easy");
    list_add_entry('T', "T.Custom - too easy");
    list_add_entry(-1, "");
    list_add_entry(KEY_ESC, "ESC.Exit");
    list_draw();
    const int row = LIST_Go();
    int mode = -1;
    // Rows and modes don't run alike: Quick is row 0 but mode 1, and Custom is row 1 but mode 0.
    // The blank rows 2 and 5 count as rows, so the easy modes 2 and 3 stand on rows 3 and 4.
    // Anything else, ESC included, leaves the mode at -1.
    switch (row) {
        case 0: mode = 1; break;
        case 1: mode = 0; break;
        case 3: mode = 2; break;
        case 4: mode = 3; break;
        default: break;
    }
    if (mode < 0) return 0;
    create_character(mode);
    return 1;
}

void show_about_page() {
    if (screen_ready()) {
        draw_paper_window(10, 220, 780, 170, "ABOUT");  // written in black and grey
        const Uint32 black = map_rgb(0, 0, 0), grey = map_rgb(87, 87, 87);
        char line[1200];
        format_text(line, sizeof line, "Kesmorra - version %s", version_text());
        draw_text_at(20, 250, line, black, 0);
        draw_text_at(20, 270, "A game of the northern wilds, made with care by a small workshop.", black, 0);
        draw_text_at(20, 280, "It grew out of long winters, old stories and many walks in the forest.", black, 0);
        draw_text_at(20, 290, "Thank you for walking these lands with us.", black, 0);
        if (museum_mode) {
            draw_text_at(20, 310, "This is the exhibition edition: characters are not saved here.", black, 0);
        } else {
            draw_text_at(20, 310,
                         "For new features changelog and release notes view news.txt in your installation folder.",
                         black, 0);
            draw_text_at(20, 330, "Your Kesmorra installation folder is:", grey, 0);
            draw_text_at(20, 340, bounded_path(install_folder).c_str(), grey, 0);
            // The address is shown only while the controller is enabled and its link is open, as
            // the port means nothing otherwise.
            if (controller_enabled && controller_link_open()) {
                format_text(line, sizeof line, "Local IP: %s | Port: %d", own_lan_address(), controller_listening_port());
                draw_text_at(20, 350, line, grey, 0);
            }
        }
        page_wait_key(335, 365);
    } else {
        wait_key();
    }
}

void show_credits_page() {
    if (screen_ready()) {
        draw_paper_window(50, 220, 700, 320, "THANKS AND CREDITS");  // written in black
        const Uint32 black = map_rgb(0, 0, 0);
        const char* const lines[] = {
            "Thanks to everyone who has played, tested and talked about Kesmorra.",
            "Your letters, reports and ideas shaped every season of this game.",
            "",
            "The map walkers, for testing the worlds until their boots wore through.",
            "The tale-keepers, for the legends and the names of places.",
            "The sound gatherers, for wind, water and birdsong.",
            "The picture makers, for tiles, portraits and landscapes.",
            "",
            "And thanks to the forests, lakes and fells that inspired it all.",
        };
        // The lines begin under the title bar, which reaches y 240.
        int y = 247;
        for (const char* line : lines) {
            draw_text_at(55, y, line, black, 0);
            y += 12;
        }
        page_wait_key(55, 515);
    } else {
        wait_key();
    }
}

void show_bonus_material_page() {
    const std::string name = bonus_material_folder();
    // The fallback name is for a folder that went away after the menu was built, since the row is
    // there only when the folder was found. The whole path is shortened, so a long one may lose
    // the folder name at its end.
    const std::string folder = bounded_path(std::string(install_folder) + "/" + (name.empty() ? "BonusMaterial" : name));
    if (screen_ready()) {
        draw_paper_window(10, 220, 780, 140, "BONUS MATERIAL");  // black, blue and grey ink
        const Uint32 black = map_rgb(0, 0, 0), blue = map_rgb(60, 90, 152), grey = map_rgb(87, 87, 87);
        char line[300];
        draw_text_at(20, 250, "There is bonus material stored within in your local game folder.", black, 0);
        draw_text_at(20, 270, "Right click Kesmorra in your game library and open Properties.", blue, 0);
        draw_text_at(20, 280, "Go to Local Files tab and Browse Local Files.", blue, 0);
        format_text(line, sizeof line, "There you can find and open %s folder to view the bonus content.",
                    name.empty() ? "BonusMaterial" : name.c_str());
        draw_text_at(20, 290, line, blue, 0);
        draw_text_at(20, 310, "If you want to open bonus material folder manually it is located at:", black, 0);
        draw_text_at(20, 320, folder.c_str(), grey, 0);
        page_wait_key(335, 335);
    } else {
        wait_key();
    }
}

// Returns in two ways: with quit_state 1 when the player wants to leave, or with quit_state 0 and
// character_name filled when a character was loaded or made.
void start_menu() {
    quit_state = 0;
    clear_load_notices();
    in_start_menu = 1;
    if (screen_ready()) {
        // Holds back the screen updates while the background and the caption are drawn, so they
        // appear together with the upload and the present that follow.
        no_flush = true;
        draw_picture("bg-ksmstart.png", 0, 0, 800, 600);
        draw_maker_caption();
        no_flush = false;
        upload_screen();
        present_screen();
    }
    build_start_menu();
    for (;;) {
        // Tested on each round, so music switched on in the setup page begins when the player
        // comes back to the menu.
        if (sound_on && music_on && !music_started) play_intro_music(26);
        if (screen_ready()) {
            draw_maker_caption();
            draw_window(605, 5, 190, 210, "", 0);
            draw_logo_and_version(605, 15);
        }
        list_draw();
        const int row = LIST_Go();
        // The request to quit is looked at before the row, so that a window closed over the list
        // isn't taken for a choice. It is cleared here because quit_state now carries the answer.
        if (in_start_menu && quit_request) {
            quit_request = 0;
            quit_state = 1;
            return;
        }
        const int action = start_menu_action(row);
        if (action < 0) continue;
        if (action == 6) {
            quit_state = 1;
            return;
        }
        // The saved picture is the menu without a page on it. It is put back after the action, and
        // choose_saved_character uses it as well to clear its list.
        if (screen_ready()) save_screen_backup();
        switch (action) {
            case 0: choose_saved_character(); break;
            case 1: creation_mode_menu(); break;
            case 2: setup_options_screen(); break;
            case 3: show_ancestors(-1); break;
            case 4: show_about_page(); break;
            case 5: show_credits_page(); break;
            case 7: show_bonus_material_page(); break;
            default: break;
        }
        if (screen_ready()) restore_screen_backup();
        // Only loading and creation can end the menu this way; the other pages always come back to
        // it.
        if ((action == 0 || action == 1) && character_name[0] != 0) return;
        // Built again because the pages use the same list for rows of their own, and the bonus
        // folder may have come or gone meanwhile.
        build_start_menu();
        list_header.current = row;  // the highlight stays on the row left
    }
}
