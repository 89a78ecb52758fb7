#pragma once
// The five editions of the collector's work, the one list of them that the
// programs and the set-up tool share: each program is one edition, each
// database is of one edition. Below both, so it holds nothing else.
#include <array>
#include <optional>
#include <string_view>

enum class Edition { County, CountyInterim1, School, SchoolInterim1, SchoolInterim2 };

inline constexpr std::array<Edition, 5> kEveryEdition{Edition::County, Edition::CountyInterim1, Edition::School,
                                                  Edition::SchoolInterim1, Edition::SchoolInterim2};

// "R", "R1", "S", "S1", "S2".
constexpr std::string_view EditionCode(Edition edition)
{
    constexpr std::string_view codes[] = {"R", "R1", "S", "S1", "S2"};
    return codes[static_cast<int>(edition)];
}

inline std::optional<Edition> EditionFromCode(std::string_view code)
{
    for (Edition e : kEveryEdition)
        if (EditionCode(e) == code)
            return e;
    return std::nullopt;
}
