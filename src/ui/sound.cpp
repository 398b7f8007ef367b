// Sound samples and music through the mixer.
#include "ui/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/config.h"
#include "base/debug_log.h"
#include "ui/canvas.h"
#include "ui/boxes.h"
#include "base/files.h"
#include "ui/input.h"
#include "base/platform.h"
#include "ui/notices.h"

// Plays sound samples, two ambience loops and one piece of music through SDL_mixer. Each slot of
// the table holds one file under an upper-case name; slots may share a name, and play_sample then
// draws one of them at random. An empty name marks a free slot. Loading records names and paths,
// and a file is decoded at its first play. The distance, angle and preset channel below are meant
// for the next play and are cleared once it reaches the mixer, so they are set just before it.
// Nothing sounds until open_audio has set sound_on.
SampleSlot sample_table[SAMPLE_SLOTS];
bool samples_loaded = false;
bool sound_on = false;
bool music_on = true;
bool ambient_sounds_on = true;
bool movement_sounds_on = true;
int32_t volume = 50;
uint8_t next_sound_distance = 0;
int32_t next_sound_angle = 0;
// The channel for the next play_sample; below 0 it picks one of channels 0 to 3 itself.
int32_t preset_channel = -1;
char ambient_loop_name[SOUND_NAME_BYTES];
int32_t ambient_loop_volume = 0;
char second_loop_name[SOUND_NAME_BYTES];
int32_t second_loop_volume = 0;
char music_file_name[SOUND_NAME_BYTES];
bool music_started = false;

namespace {

constexpr int AMBIENT_CHANNEL = 5;
constexpr int MOVEMENT_CHANNEL = 6;
constexpr int SECOND_LOOP_CHANNEL = 7;
constexpr int MOVEMENT_VOLUME = 30;
// Half of MIX_MAX_VOLUME (128), set on each decoded sample. The mixer multiplies it with the
// channel's volume.
constexpr int CHUNK_VOLUME = 64;

Mix_Music* music = nullptr;
bool mixer_open = false;

// What update_ambient_sound last started on channels 5 and 7.
char ambient_key[SOUND_NAME_BYTES] = "anything";
int32_t ambient_applied_volume = -1;
char second_loop_key[SOUND_NAME_BYTES] = "";
int32_t second_loop_applied_volume = -1;

// The ambience loops choose among their samples on a stream of numbers of
// their own: whether a loop is heard (sound on or off, a device or none, a
// channel fallen silent) never moves the numbers the game goes on to draw.
uint64_t ambience_draws = 0x9E3779B97F4A7C15ULL;

void log_line(const char* text) { init_log_line(text); }

__attribute__((format(printf, 1, 2))) void log_format(const char* fmt, ...) {
    char line[512];
    va_list args;
    va_start(args, fmt);
    vformat_text(line, sizeof line, fmt, args);
    va_end(args);
    init_log_line(line);
}

// Names in the table and names asked for both pass through here, so a plain strcmp finds them
// whatever case the caller used.
void upper_case_name(char* dst, size_t cap, const char* src) {
    copy_text(dst, cap, src);
    for (char* p = dst; *p; ++p) *p = char(latin1_upper(static_cast<unsigned char>(*p)));
}

int first_free_slot() {
    for (int i = 0; i < SAMPLE_SLOTS; ++i)
        if (!sample_table[i].name[0]) return i;
    return -1;
}

// Files the sample table may name: the path as found in the installation,
// false when there is no such file (or its path is too long to keep).
bool find_sample_file(const std::string& path, char (&found)[SAMPLE_PATH_BYTES]) {
    const std::string resolved = resolve_path_ci(path);
    // A path exactly as long as the array is refused too, since the terminator needs the last
    // byte. On failure found is left untouched.
    if (resolved.size() >= sizeof found || !path_exists(resolved) || is_folder(resolved)) return false;
    copy_text(found, resolved.c_str());
    return true;
}

// The slot's sound, decoded at its first play; null when it will not decode.
Mix_Chunk* slot_chunk(SampleSlot& slot) {
    // A decoded sample is handed back at once, and a file that failed before is not opened again.
    if (slot.chunk || slot.failed) return slot.chunk;
    SDL_RWops* rw = SDL_RWFromFile(slot.path, "rb");
    // The 1 makes SDL_mixer close rw itself, also when decoding fails.
    slot.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!slot.chunk) {
        slot.failed = true;
        log_format("FAILED TO LOAD: %s", slot.path);
        return nullptr;
    }
    Mix_VolumeChunk(slot.chunk, CHUNK_VOLUME);
    return slot.chunk;
}

// Emptying the name is what gives the slot back to first_free_slot; clearing failed lets the next
// file in it be tried.
void free_slot(SampleSlot& slot) {
    if (slot.chunk) Mix_FreeChunk(slot.chunk);
    slot.chunk = nullptr;
    slot.name[0] = 0;
    slot.path[0] = 0;
    slot.failed = false;
}

// The volume before the player's setting, which play_sample applies with scale_volume. The two
// loops bring their own volumes, movement has a fixed one, and the other channels start from full.
int base_volume(int channel) {
    switch (channel) {
    case AMBIENT_CHANNEL: return ambient_loop_volume;
    case MOVEMENT_CHANNEL: return MOVEMENT_VOLUME;
    case SECOND_LOOP_CHANNEL: return second_loop_volume;
    default: return MIX_MAX_VOLUME;
    }
}

// The folder scan loads sound samples only; music is loaded when a screen
// asks for it and must not be decoded into a sample as well.
bool is_music_file(const std::string& name) {
    return compare_no_case(name, "intro.ogg") == 0 || match_wildcards("music_*", name.c_str());
}

void free_music() {
    if (music) {
        Mix_FreeMusic(music);  // halts it first, waiting for a fade
        music = nullptr;
    }
}

// Returns only when the music has faded, as free_music waits for it. Resetting the ambience key
// makes the next update_ambient_sound start its loop again, and clearing music_started lets
// play_music begin a new piece.
void stop_sound(int music_fade_ms) {
    if (!sound_on) return;
    Mix_FadeOutChannel(-1, 500);
    // Freeing the music waits for its fade; a key script does not listen.
    if (Mix_PlayingMusic()) Mix_FadeOutMusic(scripted_play() ? 0 : music_fade_ms);
    free_music();
    Mix_FadeOutChannel(AMBIENT_CHANNEL, 500);
    reset_ambient_sound();
    music_file_name[0] = 0;
    music_started = false;
}

}  // namespace

void read_sound_settings() {
    music_on = ini_flag_default_yes("BACKGROUND_MUSIC");
    ambient_sounds_on = ini_flag_default_yes("AMBIENT_SOUNDS");
    movement_sounds_on = ini_flag_default_yes("MOVEMENT_SOUNDS");
    volume = std::atoi(ini_get_string("VOLUME", "50"));
}

// True also when AUDIO is turned off, as chosen silence is no failure; false means that the device
// could not be opened. Callers learn from sound_on whether anything will be heard.
bool open_audio() {
    if (!ini_flag_default_yes("AUDIO")) {
        sound_on = false;
        return true;
    }
    sound_on = true;
    Mix_Init(MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) == -1) {
        log_format("Mix_OpenAudio: %s", Mix_GetError());
        sound_on = false;
        return false;
    }
    mixer_open = true;
    // Channels 0 to 3 are shared by ordinary sounds; 5, 6 and 7 belong to the ambience, movement
    // and the second loop.
    Mix_AllocateChannels(8);
    return true;
}

void start_audio() {
    if (!ini_flag_default_yes("AUDIO")) {
        sound_on = false;
        return;
    }
    show_init_step("Sound init ... ");
    if (!open_audio()) {
        // No sound device: the player is told and the game goes on silently.
        show_init_step("Could not open audio! -- Press a key to continue --");
        wait_key();
        sound_on = false;
        return;
    }
    show_init_step("Loading intro ...");
    // Started before the samples are read, so the intro already plays while the table is being
    // filled.
    play_music("intro.ogg");
    load_samples();
}

bool mixer_is_open() { return mixer_open; }

void close_audio() {
    if (!mixer_open) {
        sound_on = false;
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Music and samples are freed while the device is still open. The flags and loop keys then
    // return to their start values, so that after another open_audio the samples load afresh and
    // the ambience starts anew.
    free_music();
    for (SampleSlot& slot : sample_table) free_slot(slot);
    samples_loaded = false;
    Mix_CloseAudio();
    Mix_Quit();
    mixer_open = false;
    sound_on = false;
    music_file_name[0] = 0;
    music_started = false;
    copy_text(ambient_key, sizeof ambient_key, "anything");
    ambient_applied_volume = -1;
    second_loop_key[0] = 0;
    second_loop_applied_volume = -1;
}

int scale_volume(int v) {
    // A setting outside 0 to 100 is not applied: v comes back unscaled.
    if (volume < 0 || volume > 100) return v;
    // The ceiling of volume / 100 x v.
    long long scaled = (long long)volume * v;
    // Adding 99 before the division rounds up: volume 33 and v 10 give 330, then 429 / 100 = 4. A
    // quiet sound thus stays at 1 or more unless the setting is 0. For negative products the
    // division already cuts towards zero, which is the ceiling.
    return int(scaled >= 0 ? (scaled + 99) / 100 : scaled / 100);
}

void load_samples() {
    log_line("load_samples()");
    if (samples_loaded) {
        log_line("SAMPLESLOADED - return");
        return;
    }
    for (SampleSlot& slot : sample_table) free_slot(slot);

    static const struct {
        const char* name;
        const char* file;
    } fixed[] = {
        {"kling", "kling.wav"},
        {"lake", "lake.ogg"},
        {"dog bark", "bark.wav"},
        {"howl", "wolf.wav"}, {"howl", "wolf2.wav"},
        {"owl", "owl.wav"}, {"owl", "owl2.wav"},
        {"swing", "swing.wav"},
        {"fire", "fire.wav"},
        {"snarl", "snarl.wav"},
        {"growl", "growl.wav"}, {"growl", "growl2.wav"}, {"growl", "growl3.wav"},
        {"roar", "roar.wav"}, {"roar", "roar2.wav"},
        {"dig", "dig.ogg"},
        {"burp", "burp.wav"},
        {"treechop", "axework.ogg"},
        {"fall", "fall.wav"},
        {"guffaw", "guffaw1.wav"}, {"guffaw", "guffaw2.wav"},
        {"bawl", "bawl.wav"},
        {"slits", "fleshwork.ogg"},
        {"snuffle", "snuffle.wav"},
        {"grunt", "grunt.wav"}, {"grunt", "grunt2.wav"}, {"grunt", "grunt3.wav"},
        {"whimper", "whimper.wav"},
        {"snort", "snort.wav"}, {"snort", "snort2.wav"},
        {"varis", "bird_varis.wav"}, {"varis", "bird_varis2.wav"},
        {"kapytikka", "bird_kapytikka.wav"},
        {"harakka", "bird_harakka.wav"}, {"harakka", "bird_harakka2.wav"},
        {"keltasirkku", "bird_keltasirkku.wav"},
        {"leppalintu", "bird_leppalintu.wav"}, {"leppalintu", "bird_leppalintu2.wav"},
        {"peippo", "bird_peippo.wav"}, {"peippo", "bird_peippo2.wav"},
        {"satakieli", "bird_satakieli2.wav"}, {"satakieli", "bird_satakieli2.wav"},
        {"splash", "splash.wav"},
        {"water", "watersound.wav"},
        {"harr", "harr.wav"},
        {"escape", "faderun.wav"},
        {"burp", "burp.wav"},
        {"run", "run.wav"},
        {"crawl", "crawl.wav"},
        {"thump", "thump.wav"},
        {"crack", "crack.wav"},
        {"wind", "breeze.ogg"},
        {"rain", "rain.ogg"},
        {"ambience", "ambience.ogg"},
        {"windfly", "windfly.ogg"}, {"windfly", "windfly2.ogg"},
        {"death", "death.wav"},
        {"manaus", "ritual.ogg"}, {"manaus", "ritual2.ogg"}, {"manaus", "ritual3.ogg"},
    };
    // The fixed names take their slots first, so if the table runs full it is files from the
    // folder scan that are left out.
    for (const auto& entry : fixed) load_sample(entry.name, entry.file);

    for (const char* pattern : {"audio/*.wav", "audio/*.ogg"}) {
        for (const DirEntry& e : list_matching(pattern)) {
            if (e.is_dir || is_music_file(e.name)) continue;
            // A file of the fixed list gets a further slot under its own stem: wolf.wav answers to
            // "howl" and to "wolf".
            Lataa_Sample(e.name.c_str());
        }
    }
    samples_loaded = true;
    log_line("SAMPLESLOADED");
}

void load_sample(const char* name, const char* file) {
    if (!name || !file) return;
    log_format("load_sample(%s,%s)", name, file);
    if (std::strstr(file, "smear.wav")) return;
    std::string path = std::string("audio/") + file;
    int slot = first_free_slot();
    if (slot < 0) {
        log_line("no free sample slot");
        return;
    }
    log_format("sampledata[%d]=%s", slot, path.c_str());
    // The path goes straight into the slot, but the name is written only after the file is found.
    // A missing file therefore leaves the slot free for the next one.
    if (!find_sample_file(path, sample_table[slot].path)) {
        char line[512];
        format_text(line, sizeof line, "FAILED TO LOAD: %s", path.c_str());
        show_init_step(line);
        // A missing file of the fixed list holds the start-up until a key is pressed; Lataa_Sample
        // reports one and goes on.
        wait_key();
        return;
    }
    log_line("found - ok");
    upper_case_name(sample_table[slot].name, sizeof sample_table[slot].name, name);
    char line[512];
    format_text(line, sizeof line, "Loading audio: %s", name);
    show_init_step(line);
    draw_random_speck();
}

void Lataa_Sample(const char* file) {
    if (!file || std::strstr(file, "smear.wav")) return;
    std::string path = std::string("audio/") + file;
    log_line("Lataa_Sample");
    log_line(path.c_str());
    log_line("Searching sample pos ... ");

    // The stem: cut at the first '.', then at the first '-', so that
    // "wolf-2.wav" plays as "wolf".
    char name[SAMPLE_NAME_BYTES];
    copy_text(name, sizeof name, file);
    if (char* dot = std::strchr(name, '.')) *dot = 0;
    if (char* dash = std::strchr(name, '-')) *dash = 0;

    int slot = first_free_slot();
    if (slot < 0) return;
    if (!find_sample_file(path, sample_table[slot].path)) {
        char line[512];
        format_text(line, sizeof line, "FAILED TO LOAD: %s", path.c_str());
        show_init_step(line);
        return;
    }
    log_line("found ok");
    upper_case_name(sample_table[slot].name, sizeof sample_table[slot].name, name);
    char line[512];
    format_text(line, sizeof line, "Loading audio: %s", sample_table[slot].name);
    show_init_step(line);
    draw_random_speck();
}

namespace {
SoundListener nobody_listening() { return SoundListener{0, 0, 0}; }
}  // namespace

// Until this is pointed elsewhere, sounds are placed as if the listener stood at cell (0, 0) with
// facing 0.
SoundListener (*sound_listener)() = nobody_listening;
void (*ambience_chooser)() = nullptr;

int sound_bearing(int x, int y) {
    const SoundListener at = sound_listener();
    // North is 0 and east 90, with y growing southward.
    int a = int(std::ceil(std::atan2(double(y - at.y), double(x - at.x)) * 57.2958)) + 90;
    if (a > 360) a -= 360;
    static const int facing_angle[8] = {90, 45, 0, 315, 270, 225, 180, 135};
    int f = (at.facing >= 0 && at.facing < 8) ? facing_angle[at.facing] : 90;
    // Subtracting the facing turns a compass angle into one relative to the player. A cell due
    // east has a = 90: with facing 2 (angle 0) it lies at 90, to the right, and with facing 3
    // (angle 315) the remainder is -225, which the next line lifts to 135.
    int bearing = (a - f) % 360;
    if (bearing < 0) bearing += 360;
    return bearing;
}

void set_sound_position(int x, int y) {
    // An x of 0 stands for no place: the next sound is played without distance or direction.
    if (x == 0) {
        next_sound_distance = 0;
        next_sound_angle = 0;
        return;
    }
    const SoundListener at = sound_listener();
    // Six units for each step along either axis, held to 40 to 250 so that it fits the mixer's
    // byte: 5 steps give 30, raised to 40; 20 give 120; 42 give 252, cut to 250.
    int distance = 6 * (std::abs(x - at.x) + std::abs(y - at.y));
    if (distance < 40) distance = 40;
    if (distance > 250) distance = 250;
    next_sound_distance = uint8_t(distance);
    next_sound_angle = sound_bearing(x, y);
}

// Returns the channel used, or -1 when nothing was played. A first pass counts the usable slots of
// the name and a second finds the one drawn; slots whose file failed to decode are passed over in
// both.
int play_sample(const char* name, int loops) {
    if (!name || !name[0] || !sound_on) return -1;
    char upper[SAMPLE_NAME_BYTES];
    upper_case_name(upper, sizeof upper, name);

    int count = 0;
    for (const SampleSlot& slot : sample_table)
        if (slot.name[0] && !slot.failed && std::strcmp(slot.name, upper) == 0) ++count;
    if (count == 0) return -1;
    // A number is drawn only when there is a choice, so a name with one sample does not advance
    // the random stream.
    int k = count > 1 ? random_below(count) : 0;
    Mix_Chunk* chunk = nullptr;
    for (SampleSlot& slot : sample_table) {
        if (slot.name[0] && !slot.failed && std::strcmp(slot.name, upper) == 0) {
            // k counts down over the matches: with three slots and k = 1, the first is passed over
            // and the second is taken.
            if (k-- == 0) {
                chunk = slot_chunk(slot);
                break;
            }
        }
    }
    if (!chunk) return -1;

    int channel = preset_channel;
    if (channel < 0) {
        channel = -1;
        // Looks for a silent channel from 3 down to 0. When all four are busy, channel 0 gives way
        // to the new sound.
        for (int c = 3; c >= 0; --c) {
            if (!Mix_Playing(c)) {
                channel = c;
                break;
            }
        }
        if (channel < 0) {
            Mix_FadeOutChannel(0, 500);
            channel = 0;
        }
    } else if (channel != AMBIENT_CHANNEL && channel != MOVEMENT_CHANNEL) {
        Mix_FadeOutChannel(channel, 100);
    }

    // A name containing "death" fades out whatever is playing on the sample channels, loops
    // included, before its own sound starts.
    if (std::strstr(name, "death")) Mix_FadeOutChannel(-1, 500);

    int angle = next_sound_angle % 360;
    if (angle < 0) angle += 360;
    // Position and volume are set before the start, so the sound does not begin with those of the
    // channel's previous one.
    Mix_SetPosition(channel, Sint16(angle), next_sound_distance);
    Mix_Volume(channel, scale_volume(base_volume(channel)));
    int played = Mix_PlayChannelTimed(channel, chunk, loops, -1);

    // Spent by this play; left standing, they would place the next, unrelated sound at the same
    // spot and channel.
    next_sound_distance = 0;
    next_sound_angle = 0;
    preset_channel = -1;
    return played;
}

void play_movement_sound(const char* name) {
    if (!sound_on || !movement_sounds_on) return;
    // A step still sounding is not cut short: the new one is dropped.
    if (Mix_Playing(MOVEMENT_CHANNEL)) return;
    next_sound_distance = 0;
    next_sound_angle = 0;
    preset_channel = MOVEMENT_CHANNEL;
    play_sample(name, 0);
    // Needed although play_sample clears it too: that function returns early for an unknown name,
    // and the next ordinary sound would then land on the movement channel.
    preset_channel = -1;
}

// Only notes what should be heard; update_ambient_sound compares it with what is running and makes
// the change.
void set_ambient_loop(const char* name, int loop_volume) {
    copy_text(ambient_loop_name, sizeof ambient_loop_name, name ? name : "");
    ambient_loop_volume = loop_volume;
}

namespace {
// A loop started on its channel, repeating forever.
void play_loop(const char* name, int channel) {
    // The game's random state is set aside while play_sample draws from the ambience's own stream,
    // then put back. Both halves of the swap must stay around the call, or the choice of a loop
    // would alter later draws of the game. The loop count of -1 repeats the sample without end.
    const uint64_t game_draws = random_state_now();
    restore_random_state(ambience_draws);
    preset_channel = channel;
    play_sample(name, -1);
    preset_channel = -1;
    ambience_draws = random_state_now();
    restore_random_state(game_draws);
}
}  // namespace

void update_ambient_sound() {
    if (!sound_on || !ambient_sounds_on) return;
    // A silent channel has its key spoilt and its name chosen again, so the comparison below sees
    // a change and starts a loop.
    if (!Mix_Playing(AMBIENT_CHANNEL)) reset_ambient_sound();

    // Acts on a new name or a new volume. Going from "wind" to "rain" at 40 stores both and, with
    // the volume setting at 50, plays at 20; on the next call name and volume match and the loop
    // runs on undisturbed.
    if (std::strcmp(ambient_loop_name, ambient_key) != 0 || ambient_loop_volume != ambient_applied_volume) {
        Mix_FadeOutChannel(AMBIENT_CHANNEL, 500);
        copy_text(ambient_key, sizeof ambient_key, ambient_loop_name);
        ambient_applied_volume = ambient_loop_volume;
        Mix_Volume(AMBIENT_CHANNEL, scale_volume(ambient_loop_volume));
        play_loop(ambient_loop_name, AMBIENT_CHANNEL);
    }

    if (second_loop_name[0]) {
        // Restarted only when it changes (or has stopped), not every turn.
        bool changed = std::strcmp(second_loop_name, second_loop_key) != 0 ||
                       second_loop_volume != second_loop_applied_volume;
        if (changed || !Mix_Playing(SECOND_LOOP_CHANNEL)) {
            copy_text(second_loop_key, sizeof second_loop_key, second_loop_name);
            second_loop_applied_volume = second_loop_volume;
            Mix_Volume(SECOND_LOOP_CHANNEL, scale_volume(second_loop_volume));
            play_loop(second_loop_name, SECOND_LOOP_CHANNEL);
        }
    } else {
        // An empty name ends the second loop. Clearing the key and volume makes the same loop
        // count as changed when it is asked for again.
        if (Mix_Playing(SECOND_LOOP_CHANNEL)) Mix_FadeOutChannel(SECOND_LOOP_CHANNEL, 500);
        second_loop_key[0] = 0;
        second_loop_applied_volume = -1;
    }
}

void reset_ambient_sound() {
    ambient_loop_name[0] = 0;
    // The key is a word meant to match no loop name, so the next update sees a difference.
    copy_text(ambient_key, sizeof ambient_key, "different");
    // Named again at once: the turn's own choice came before this clearing.
    if (ambience_chooser) ambience_chooser();
}

void fade_out_ambient_channel() {
    if (!sound_on) return;
    Mix_FadeOutChannel(AMBIENT_CHANNEL, 500);
}

void play_music(const char* file) {
    if (!sound_on || !file) return;
    // The flag can outlast the music itself, so it is corrected from the mixer first. Music that
    // was started here and still plays is kept, whatever file is asked for.
    if (!Mix_PlayingMusic()) {
        music_started = false;
    } else if (music_started) {
        return;  // the current music goes on
    }
    // Tested after the check above: with the music setting off no new piece starts, but this call
    // does not stop one already playing.
    if (!music_on) return;
    // Fades the ambience loops too; update_ambient_sound starts them again once it finds their
    // channels silent.
    Mix_FadeOutChannel(-1, 500);
    free_music();
    music = Mix_LoadMUS(resolve_path_ci(std::string("audio/") + file).c_str());
    if (!music) return;
    Mix_VolumeMusic(scale_volume(MIX_MAX_VOLUME));
    Mix_FadeInMusic(music, -1, 250);
    // Set only after the file has loaded, so a failed load leaves the next call free to try again.
    music_started = true;
    copy_text(music_file_name, sizeof music_file_name, file);
}

// Follows the same steps as play_music, but enters the intro position_seconds from its beginning
// and leaves running samples alone.
void play_intro_music(int position_seconds) {
    if (!sound_on) return;
    if (!Mix_PlayingMusic()) {
        music_started = false;
    } else if (music_started) {
        return;
    }
    if (!music_on) return;
    free_music();
    music = Mix_LoadMUS(resolve_path_ci("audio/intro.ogg").c_str());
    if (!music) return;
    Mix_VolumeMusic(scale_volume(MIX_MAX_VOLUME));
    Mix_FadeInMusicPos(music, -1, 250, double(position_seconds));
    music_started = true;
    copy_text(music_file_name, sizeof music_file_name, "intro.ogg");
}

void stop_all_sound() { stop_sound(100); }

void fade_out_audio(int milliseconds) { stop_sound(milliseconds); }

std::string playing_samples() {
    std::string lines;
    if (!mixer_open) return lines;
    // Asking for -1 channels changes nothing and returns how many there are.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (!Mix_Playing(channel)) continue;
        const Mix_Chunk* chunk = Mix_GetChunk(channel);
        const char* name = "?";
        for (const SampleSlot& slot : sample_table)
            if (slot.chunk && slot.chunk == chunk) {
                name = slot.name;
                break;
            }
        lines += std::to_string(channel) + " " + name + "\n";
    }
    return lines;
}

void sound_pause(int milliseconds) {
    // A scripted run does not wait, and a zero or negative time is ignored; a negative one would
    // turn into a huge unsigned delay.
    if (milliseconds > 0 && !scripted_play()) SDL_Delay(Uint32(milliseconds));
}

void pause_music() {
    if (sound_on) Mix_PauseMusic();
}

void resume_music() {
    if (sound_on) Mix_ResumeMusic();
}

// The music's volume is otherwise set only when a piece starts, so a changed setting reaches the
// running piece through this call. At 50 the music plays at 64 of 128.
void set_music_volume() {
    if (sound_on) Mix_VolumeMusic(scale_volume(MIX_MAX_VOLUME));
}
