// The fight fuzzer's test oracle. It follows the transcript of one fight line by line, knowing
// at each line how much of the typed input the game had read, and stops the run (a trap, which
// libFuzzer reports as a crash) on the first line the game's rules rule out:
//  - every line is one the game's screens print;
//  - sheets show health 1..max (only the living get a menu), shield and speed 0..max, and the
//    hero's mana as the casts so far leave it;
//  - the party only shrinks and keeps its order; the target list shows it;
//  - each menu or target list comes after more input was read, and once a read has hit the end
//    of input there is one more menu and one more list at most: the fight ends there;
//  - each enemy acts at most once per hero turn, with one of its own spells;
//  - the hero casts only what the codes typed after the menu's 2 select, and pays for it; a
//    turn whose codes select a spell casts it or says "Not enough mana";
//  - no menu after a successful escape; escaping never fails with no enemy left.
// At the end it checks what the fight left of the combatants.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ennemy.hpp"
#include "player.hpp"

namespace fight_oracle {

// The spell a casting selects with these codes (typed after the menu's 2), by the rules players
// are given: a spell is selected as soon as the codes equal its combination and no longer spell
// begins with them, or by a 9 right after codes that equal a combination. Null when the codes
// select nothing, or when the casting would have stopped before their last one.
const Spell* selected_spell(const std::vector<Spell>& book, const std::vector<int>& codes);

// The numbers at the start of the text, read as the game reads them, up to the first thing that
// is no number; only_numbers tells whether that was the end of the text.
std::vector<int> numbers_in(const std::string& text, bool& only_numbers);

class Checker {
public:
    // typed is the whole standard input of the fight; hero and party as the fight starts.
    Checker(std::string typed, const Player& hero, const std::vector<Ennemy>& party);

    // One complete line of output (without its '\n'). read is how many bytes of the input the
    // game had taken when it wrote the line; used_up tells whether a read had hit the end.
    void line(const std::string& text, std::size_t read, bool used_up);

    // After combat() returned, with what it left and how much input it had read.
    void finish(const Player& hero, const std::vector<Ennemy>& party, std::size_t read) const;

    const std::vector<std::string>& transcript() const { return transcript_; }

private:
    [[noreturn]] void fail(const std::string& why) const;
    bool known_line(const std::string& text) const;
    const Ennemy* party_member(const std::string& name) const;
    // The codes of a casting the game read from the last menu up to `read` (none unless the
    // menu was answered 2), and the spell they select when they are all numbers.
    std::vector<int> typed_codes(std::size_t read, bool& only_numbers) const;
    const Spell* typed_selection(std::size_t read) const;
    void check_nothing_selected(std::size_t read) const;

    void on_menu(std::size_t read, bool used_up);
    void on_target_list(std::size_t read, bool used_up);
    void on_hero_cast(const std::string& spell, std::size_t read);
    void on_not_enough_mana(std::size_t read);
    void on_enemy_cast(const std::string& text);

    const std::string typed_;
    const Player hero_;
    const std::vector<Ennemy> party_; // as the fight started
    const std::string hero_casts_;    // "<hero> casts "
    std::vector<std::string> transcript_;

    int mana_ = 0;                         // the hero's mana as the casts so far leave it
    std::vector<std::string> party_names_; // the party of the last menu, in order
    std::vector<std::string> sheets_;      // enemy sheets of the menu being printed
    int list_entries_ = -1;                // entries of the target list being printed
    bool menu_seen_ = false;
    std::size_t menu_read_ = 0;              // input read when the last menu was complete
    std::optional<std::size_t> list_read_;   // input read at this turn's first target list
    std::optional<std::size_t> last_prompt_; // input read at the last menu or target list
    int menus_after_end_ = 0;                // questions once a read had hit the input's end
    int lists_after_end_ = 0;
    int enemy_turns_ = 0;         // since the last menu
    bool spell_selected_ = false; // this turn: a cast, or "Not enough mana"
    bool escaped_ = false;
    std::string acting_enemy_; // the enemy whose turn line came last, until its cast line
};

// The default hero and the game's party, as every checked fight starts.
void default_fighters(Player& hero, std::vector<Ennemy>& party);

// One whole fight of the default fighters through combat(), with typed as standard input:
// every line of output goes to checker as it is written, with how much input had been read,
// and checker.finish gets what the fight left. The random draws are whatever the program links.
// checker must have been made for the default fighters.
void play(Checker& checker, const std::string& typed);

} // namespace fight_oracle
