#include "vb/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

// The reason reads alike on every desktop: the machine's own language (whichever
// of these it has) does not reach the programs' English messages.
TEST(SystemErrorText, EnglishWhateverTheLanguageOfTheDesktop)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char *language : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "C.UTF-8"}) {
        if (!std::setlocale(LC_ALL, language))
            continue;
        SCOPED_TRACE(language);
        EXPECT_EQ(vb::SystemErrorText(EFBIG), "File too large");
        EXPECT_EQ(vb::SystemErrorText(ENOSPC), "No space left on device");
        EXPECT_EQ(vb::SystemErrorText(EACCES), "Permission denied");
    }
    std::setlocale(LC_ALL, before.c_str());
}
