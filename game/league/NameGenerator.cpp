/*
 * Builds every pairing of a first name and a surname and draws from the result. Nothing is cached,
 * so each call makes 840 new strings and takes as many draws from the shared generator.
 */
#include "game/league/NameGenerator.h"

#include "platform/core/random.h"

// The repeated "Marcus" doubles that name's share: 56 of the 840 entries start with it, against 28
// for the others.
const std::array<std::string_view, 30> NameGenerator::Names = {
    "Marcus", "Jalen",  "Tyrese", "Devin",  "Andre",   "Malik", "Isaiah", "Darius",  "Caleb", "Trey",
    "Jordan", "Elijah", "Kofi",   "Rashad", "Terrell", "Dante", "Xavier", "Quincy",  "Omari", "Luka",
    "Mateo",  "Niko",   "Hugo",   "Tobias", "Felix",   "Ramon", "Marcus", "Desmond", "Aaron", "Cedric",
};

const std::array<std::string_view, 28> NameGenerator::Surnames = {
    "Carter",    "Brooks",  "Hayes",    "Porter",   "Bennett",  "Coleman",   "Reed",
    "Sanders",   "Griffin", "Wallace",  "Fletcher", "Holloway", "Okafor",    "Mensah",
    "Ivanov",    "Novak",   "Moreau",   "Santos",   "Delgado",  "Lindqvist", "Baptiste",
    "Whitfield", "Ashby",   "Calloway", "Prescott", "Vance",    "Kimura",    "Osei",
};

std::vector<std::string> NameGenerator::FullNameList() {
    std::vector<std::string> names;
    names.reserve(Names.size() * Surnames.size());
    for (const std::string_view first : Names) {
        for (const std::string_view last : Surnames) {
            const bool junior = cv::random().range(0, JUNIOR_ODDS) == 1;
            std::string name(first);
            name += junior ? JUNIOR_SEPARATOR : std::string_view(" ");
            name += last;
            names.push_back(std::move(name));
        }
    }
    return names;
}

// One name costs 841 draws, 840 for the separators and one for the pick, so an extra call shifts
// what a seeded run draws afterwards.
std::string NameGenerator::GetRandomName() {
    std::vector<std::string> names = FullNameList();
    const int pick = cv::random().range(0, static_cast<int>(names.size()));
    return std::move(names[static_cast<std::size_t>(pick)]);
}
