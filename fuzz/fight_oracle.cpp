// The fight fuzzer's oracle: the game's rules as players are told them, checked on the
// transcript of a fight and on what the fight leaves.
#include "fight_oracle.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ios>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "combat.hpp"

namespace fight_oracle {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool begins(const std::vector<int>& combinaison, const std::vector<int>& codes) {
    return combinaison.size() >= codes.size() &&
           std::equal(codes.begin(), codes.end(), combinaison.begin());
}

bool whole_int(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// "<prefix><value>/<max>".
bool ratio(std::string_view text, std::string_view prefix, int& value, int& max) {
    if (!starts_with(text, prefix)) {
        return false;
    }
    const std::string_view rest = text.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    return slash != std::string_view::npos && whole_int(rest.substr(0, slash), value) &&
           whole_int(rest.substr(slash + 1), max);
}

// A is B with some members left out, the rest in the same order.
bool subsequence(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    auto from = b.begin();
    for (const std::string& name : a) {
        from = std::find(from, b.end(), name);
        if (from == b.end()) {
            return false;
        }
        ++from;
    }
    return true;
}

std::vector<std::string> names_of(const std::vector<Ennemy>& party) {
    std::vector<std::string> names;
    names.reserve(party.size());
    for (const Ennemy& ennemy : party) {
        names.push_back(ennemy.name);
    }
    return names;
}

} // namespace

const Spell* selected_spell(const std::vector<Spell>& book, const std::vector<int>& codes) {
    const auto exact = [&](const std::vector<int>& sequence) -> const Spell* {
        for (const Spell& spell : book) {
            if (spell.combinaison == sequence) {
                return &spell;
            }
        }
        return nullptr;
    };
    std::vector<int> sequence;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool last = i + 1 == codes.size();
        if (codes[i] == 9) {
            return last ? exact(sequence) : nullptr;
        }
        sequence.push_back(codes[i]);
        const auto candidates = std::count_if(book.begin(), book.end(), [&](const Spell& spell) {
            return begins(spell.combinaison, sequence);
        });
        if (candidates == 0) {
            return nullptr; // "Spell doesn't exist"
        }
        const Spell* whole = exact(sequence);
        if (candidates == 1 && whole != nullptr) {
            return last ? whole : nullptr;
        }
    }
    return nullptr; // the combination is not complete yet
}

std::vector<int> numbers_in(const std::string& text, bool& only_numbers) {
    std::istringstream in(text);
    std::vector<int> numbers;
    std::size_t numbers_end = 0;
    for (int value = 0; in >> value;) {
        numbers.push_back(value);
        numbers_end = static_cast<std::size_t>(
            std::streamoff(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)));
    }
    // What the numbers leave over: blanks, or the thing that stopped the reading.
    only_numbers = text.find_first_not_of(" \t\n\v\f\r", numbers_end) == std::string::npos;
    return numbers;
}

Checker::Checker(std::string typed, const Player& hero, const std::vector<Ennemy>& party)
    : typed_(std::move(typed)), hero_(hero), party_(party), hero_casts_(hero.name + " casts "),
      mana_(hero.mana), party_names_(names_of(party)) {}

void Checker::fail(const std::string& why) const {
    std::fprintf(stderr, "fight_fuzzer: rule broken at output line %zu: %s\n", transcript_.size(),
                 why.c_str());
    const std::size_t shown = std::min<std::size_t>(transcript_.size(), 40);
    for (std::size_t i = transcript_.size() - shown; i < transcript_.size(); ++i) {
        std::fprintf(stderr, "%6zu| %s\n", i + 1, transcript_[i].c_str());
    }
    std::fflush(stderr);
    __builtin_trap();
}

const Ennemy* Checker::party_member(const std::string& name) const {
    for (const Ennemy& ennemy : party_) {
        if (ennemy.name == name) {
            return &ennemy;
        }
    }
    return nullptr;
}

std::vector<int> Checker::typed_codes(std::size_t read, bool& only_numbers) const {
    std::vector<int> numbers =
        numbers_in(typed_.substr(menu_read_, read - menu_read_), only_numbers);
    // The first number answered the menu; a casting follows a 2 only.
    if (numbers.empty() || numbers.front() != 2) {
        only_numbers = false;
        return {};
    }
    numbers.erase(numbers.begin());
    return numbers;
}

const Spell* Checker::typed_selection(std::size_t read) const {
    bool only_numbers = false;
    const std::vector<int> codes = typed_codes(read, only_numbers);
    return only_numbers ? selected_spell(hero_.spells, codes) : nullptr;
}

void Checker::check_nothing_selected(std::size_t read) const {
    // A turn without a cast and without "Not enough mana": if it was a casting, it read codes
    // up to a word, a code no spell goes on with, a 9 or the end, and none of their beginnings
    // may select a spell.
    bool only_numbers = false;
    const std::vector<int> codes = typed_codes(read, only_numbers);
    for (std::size_t count = 1; count <= codes.size(); ++count) {
        const std::vector<int> beginning(codes.begin(), codes.begin() + static_cast<long>(count));
        if (selected_spell(hero_.spells, beginning) != nullptr) {
            fail("a typed spell that was not cast");
        }
    }
}

void Checker::line(const std::string& text, std::size_t read, bool used_up) {
    transcript_.push_back(text);

    if (list_entries_ < 0 && menu_seen_ && starts_with(text, "0, ")) {
        on_target_list(read, used_up);
        list_entries_ = 0;
    }
    if (list_entries_ >= 0) {
        // The party in order, numbered from 0, then an empty line.
        const auto index = static_cast<std::size_t>(list_entries_);
        if (index < party_names_.size() &&
            text == std::to_string(index) + ", " + party_names_[index]) {
            ++list_entries_;
            return;
        }
        if (!text.empty() || index != party_names_.size()) {
            fail("the target list does not show the party");
        }
        list_entries_ = -1;
        return;
    }
    if (!acting_enemy_.empty()) {
        on_enemy_cast(text);
        return;
    }

    int value = 0;
    int max = 0;
    if (text == "3. Escape") {
        on_menu(read, used_up);
    } else if (ratio(text, "Health: ", value, max)) {
        // Sheets are shown only in the turn menu, where every combatant is alive.
        if (value < 1 || value > max) {
            fail("a sheet shows health out of 1..max");
        }
    } else if (ratio(text, "Shield: ", value, max) || ratio(text, "Speed: ", value, max)) {
        if (value < 0 || value > max) {
            fail("a sheet shows shield or speed out of 0..max");
        }
    } else if (ratio(text, "Mana: ", value, max)) {
        if (value != mana_ || max != hero_.max_mana) {
            fail("the hero's mana is not what the casts left: " + std::to_string(mana_));
        }
    } else if (ratio(text, "Tame: ", value, max)) {
        // The sixth line of an enemy sheet; its name is the first.
        if (transcript_.size() < 6 ||
            party_member(transcript_[transcript_.size() - 6]) == nullptr) {
            fail("an enemy sheet of no party member");
        }
        sheets_.push_back(transcript_[transcript_.size() - 6]);
    } else if (starts_with(text, hero_casts_)) {
        on_hero_cast(text.substr(hero_casts_.size()), read);
    } else if (text == "Not enough mana") {
        on_not_enough_mana(read);
    } else if (text == "Escape succesfully") {
        escaped_ = true;
    } else if (text == "Escape not succesfully") {
        if (party_names_.empty()) {
            fail("escaping failed with no enemy left");
        }
    } else if (text.size() > 7 && std::string_view(text).substr(text.size() - 7) == "'s turn") {
        const std::string name = text.substr(0, text.size() - 7);
        if (std::find(party_names_.begin(), party_names_.end(), name) == party_names_.end()) {
            fail("a turn for an enemy not in the party");
        }
        // No enemy counts down faster than the hero: each acts at most once per hero turn.
        if (++enemy_turns_ > static_cast<int>(party_.size())) {
            fail("enemies act more often than the hero");
        }
        acting_enemy_ = name;
    } else if (!known_line(text)) {
        fail("a line no screen of the game prints");
    }
}

void Checker::on_menu(std::size_t read, bool used_up) {
    if (menu_seen_ && !spell_selected_) {
        check_nothing_selected(read);
    }
    if (escaped_) {
        fail("the fight goes on after a successful escape");
    }
    if (!subsequence(sheets_, party_names_)) {
        fail("the party grew or changed order");
    }
    party_names_ = sheets_;
    sheets_.clear();
    // Every menu reads at least one number or finds the input's end, and the end of input
    // ends the fight: once it is reached, one menu at most.
    if (used_up) {
        if (++menus_after_end_ > 1) {
            fail("another turn menu after the input ended");
        }
    } else if (last_prompt_ && read <= *last_prompt_) {
        fail("a turn menu without reading anything since the last question");
    }
    last_prompt_ = read;
    menu_read_ = read;
    menu_seen_ = true;
    list_read_.reset();
    enemy_turns_ = 0;
    spell_selected_ = false;
}

void Checker::on_target_list(std::size_t read, bool used_up) {
    // Asked again only after a read; after the end of input one list at most (it hits nobody).
    if (used_up) {
        if (++lists_after_end_ > 1) {
            fail("another target list after the input ended");
        }
    } else if (last_prompt_ && read <= *last_prompt_) {
        fail("a target list without reading anything since the last question");
    }
    last_prompt_ = read;
    if (list_read_) {
        return; // asked again: the codes were checked at the first list
    }
    list_read_ = read;
    const Spell* spell = typed_selection(read);
    if (spell == nullptr || spell->zone || spell->mana_cost > mana_) {
        fail("a target list without a paid one-target spell typed");
    }
}

void Checker::on_hero_cast(const std::string& name, std::size_t read) {
    if (!menu_seen_ || spell_selected_) {
        fail("a second cast in one turn");
    }
    spell_selected_ = true;
    // The codes end where the target list began.
    const Spell* spell = typed_selection(list_read_ ? *list_read_ : read);
    if (spell == nullptr || spell->name != name) {
        fail("a cast that was not typed: " + name);
    }
    if (spell->mana_cost > mana_) {
        fail("a cast without the mana for it");
    }
    if (!spell->zone && !party_names_.empty() && !list_read_) {
        fail("a one-target cast with no target asked");
    }
    if (spell->zone && list_read_) {
        fail("a zone cast that asked for a target");
    }
    mana_ -= spell->mana_cost;
}

void Checker::on_not_enough_mana(std::size_t read) {
    const Spell* spell = typed_selection(read);
    if (!menu_seen_ || spell_selected_ || spell == nullptr || spell->mana_cost <= mana_ ||
        list_read_) {
        fail("\"Not enough mana\" without a spell typed that costs more than is left");
    }
    spell_selected_ = true;
}

void Checker::on_enemy_cast(const std::string& text) {
    const Ennemy* caster = party_member(acting_enemy_);
    const std::string casts = acting_enemy_ + " casts ";
    const std::string fails = acting_enemy_ + " fails ";
    std::string spell;
    if (starts_with(text, casts)) {
        spell = text.substr(casts.size());
    } else if (starts_with(text, fails)) {
        spell = text.substr(fails.size());
    } else {
        fail("an enemy's turn line not followed by its cast");
    }
    const bool known = std::any_of(caster->spells.begin(), caster->spells.end(),
                                   [&](const Spell& own) { return own.name == spell; });
    if (!known) {
        fail("an enemy casts a spell it does not know");
    }
    acting_enemy_.clear();
}

bool Checker::known_line(const std::string& text) const {
    static const std::string_view fixed[] = {"1. Spell book", "2. Cast spell", "Zone",
                                             "Spell doesn't exist", "Mage"};
    static const std::string_view prefixes[] = {
        "Xp: ",      "Energy: ",     "Escape: ",     "Menace: ",    "Spells: ",
        "Damage : ", "Mana cost : ", "Precision : ", "Elements : ", "Combinaison : "};
    if (text.empty() || text == hero_.name || party_member(text) != nullptr) {
        return true;
    }
    for (const Spell& spell : hero_.spells) {
        if (text == spell.name) {
            return true;
        }
    }
    return std::any_of(std::begin(fixed), std::end(fixed),
                       [&](std::string_view line) { return text == line; }) ||
           std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](std::string_view prefix) { return starts_with(text, prefix); });
}

void Checker::finish(const Player& hero, const std::vector<Ennemy>& party, std::size_t read) const {
    if (list_entries_ >= 0 || !acting_enemy_.empty()) {
        fail("the fight returned in the middle of a screen");
    }
    if (menu_seen_ && !spell_selected_) {
        check_nothing_selected(read);
    }
    if (hero.health < 0 || hero.health > hero_.max_health || hero.shield < 0 ||
        hero.shield > hero_.max_shield) {
        fail("the hero ends with health or shield out of 0..max");
    }
    if (hero.mana != mana_) {
        fail("the hero ends with mana the casts do not account for: " + std::to_string(hero.mana) +
             " instead of " + std::to_string(mana_));
    }
    if (!subsequence(names_of(party), party_names_)) {
        fail("the party that is left is not part of the last one shown");
    }
    for (const Ennemy& ennemy : party) {
        // The death check removes every enemy at 0 after each turn.
        if (ennemy.health < 1 || ennemy.health > ennemy.max_health || ennemy.shield < 0 ||
            ennemy.shield > ennemy.max_shield) {
            fail("an enemy ends with health out of 1..max or shield out of 0..max");
        }
    }
}

} // namespace fight_oracle

// The fight played for the checker: standard input and output through streams that tell it how
// much had been read at each line.
namespace {

// What std::cin reads: the typed text, with how much of it has been taken and whether a read
// has hit its end.
class TypedInput : public std::streambuf {
public:
    explicit TypedInput(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    std::size_t taken() const { return static_cast<std::size_t>(gptr() - eback()); }
    bool used_up() const { return ends_ > 0; }

protected:
    int_type underflow() override {
        ++ends_;
        return traits_type::eof();
    }

private:
    std::string text_;
    int ends_ = 0;
};

// What std::cout writes to: each complete line goes to the checker with the input's state at
// that moment.
class Transcript : public std::streambuf {
public:
    Transcript(fight_oracle::Checker& checker, const TypedInput& input)
        : checker_(checker), input_(input) {}

    // A last line without '\n' is checked too.
    void close() {
        if (!line_.empty()) {
            put('\n');
        }
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            put(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i) {
            put(text[i]);
        }
        return count;
    }

private:
    void put(char c) {
        if (c != '\n') {
            line_ += c;
            return;
        }
        checker_.line(line_, input_.taken(), input_.used_up());
        line_.clear();
    }

    fight_oracle::Checker& checker_;
    const TypedInput& input_;
    std::string line_;
};

} // namespace

namespace fight_oracle {

void default_fighters(Player& hero, std::vector<Ennemy>& party) {
    hero = Player{};
    init_default_mage(hero);
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    party = make_party(roster);
}

void play(Checker& checker, const std::string& typed) {
    Player hero;
    std::vector<Ennemy> party;
    default_fighters(hero, party);
    TypedInput input(typed);
    Transcript output(checker, input);
    std::streambuf* const saved_in = std::cin.rdbuf(&input);
    std::streambuf* const saved_out = std::cout.rdbuf(&output);
    std::cin.clear();

    combat(hero, party);

    std::cout.flush();
    output.close();
    std::cin.rdbuf(saved_in);
    std::cout.rdbuf(saved_out);
    std::cin.clear();
    std::cout.clear();
    checker.finish(hero, party, input.taken());
}

} // namespace fight_oracle
