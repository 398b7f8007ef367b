// The console tests' shared ground: a play folder with the character
// "Tester", words typed into the developer console through its own key
// reading, and the texts the message log kept, read back in order.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "maps/map_view.h"
#include "support/key_script.h"
#include "support/play_folder.h"

// The location chooser the console's questions reach, as the tests answer
// it: the cell chooser_x, chooser_y when chooser_picks, else none (a
// fixture clears chooser_picks); chooser_asked counts the questions.
inline bool chooser_picks = false;
inline int chooser_x = 0, chooser_y = 0, chooser_asked = 0;
inline int fake_chooser(int, const char*) {
    ++chooser_asked;
    if (!chooser_picks) return 0;
    target_x = chooser_x;
    target_y = chooser_y;
    return 0;  // the sea: a cell of terrain 0 is chosen as any other
}

class ConsoleTyping : public ::testing::Test {
protected:
    explicit ConsoleTyping(bool with_data = true) : play(with_data) {}

    PlayFolder play;

    // Opens the console, types the text and ENTER, then the keys `then`
    // (answers to the questions the word asks).
    void type(const std::string& text, const std::string& then = "") {
        KeyScriptSeam seam(play, "[K]\n[D]\n[ENTER]\n" + keys(text) + then);
        developer_console();
    }
    // The key script of a typed text and its ENTER.
    static std::string keys(const std::string& text) {
        std::string k;
        for (char c : text) k += c == ' ' ? std::string("[SPACE]\n") : std::string("[") + c + "]\n";
        return k + "[ENTER]\n";
    }
    // The texts the message log holds, in order, without the console's own
    // prompt (">").
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        if (!play.exists("Tester/msglog.txt")) return texts;
        std::istringstream in(play.read("Tester/msglog.txt"));
        for (std::string l; std::getline(in, l);) {
            const size_t bar = l.find("| ");
            if (bar != std::string::npos && l.substr(bar + 2) != ">") texts.push_back(l.substr(bar + 2));
        }
        return texts;
    }
    std::string last_shown() const {
        const std::vector<std::string> t = shown();
        return t.empty() ? "" : t.back();
    }
    bool was_shown(const std::string& text) const {
        for (const std::string& t : shown())
            if (t == text) return true;
        return false;
    }
};
