#pragma once
// What the distribution forms share: the program folder and the edition's paths
// under it, the installation row, the line of the county distribution file, and
// the one mail sequence that sends a message with one attachment.
#include "EditionSettings.h"

#include "db/Recordset.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The folder of the edition's database: distribution files, archives and the
// installation's settings file live there.
std::filesystem::path ProgramFolder();

// An edition's path text ("\Dist-R\County-", "\Taxcoll-R.mdb") appended to the
// program folder, its backslashes read as folder separators.
std::string UnderProgramFolder(std::string_view editionPath);

// District and Ward of the first tbl_District row; `found` false when it has none.
struct Installation {
    bool found = false;
    std::string District;
    std::string Ward;
};
Installation ReadInstallation();

// "<program folder>/Dist-R/County-130-05.txt" with the edition's folder and prefix.
std::string DistributionFilePath(const EditionSettings &settings, const Installation &inst, const std::string &nn);

// The 21 county amount columns, three to a taxing body: face, discount, penalty.
struct BodyColumns {
    const char *face, *discount, *penalty;
};
inline constexpr std::array<BodyColumns, 7> kCountyBodies{{
    {"County", "DCounty", "PCounty"},
    {"C1Face", "DC1Face", "PC1Face"},
    {"C2Face", "DC2Face", "PC2Face"},
    {"Twp", "DTwp", "PTwp"},
    {"S1Face", "DS1Face", "PS1Face"},
    {"S2Face", "DS2Face", "PS2Face"},
    {"S3Face", "DS3Face", "PS3Face"},
}};

// One 200-character line of the county distribution file (without its line end)
// for the current row of a TCDistribution or TCVoidDistribution selection. Empty,
// with `why` filled, when a value does not fit the layout (an amount wider than
// nine characters, an AdjNo above 99): such a line would shift every later column.
std::string DistributionLine(const db::Recordset &row, bool isVoid, std::string &why);

// One message with one attachment to one recipient, through the mail system with
// the installation's server settings: sign on, compose, send, sign off. Throws
// (mail::MailError or vb::Error) when it does not go out.
struct OutgoingMail {
    std::string Subject;
    std::string NoteText;
    std::string AttachmentPath;
    std::string AttachmentName;
    std::string Recipient; // as the edition writes it, "smtp:" prefix and all
};
void SendOneMessage(const OutgoingMail &mail);

// The recipient text of the edition's rule: the mailbox's address from the
// installation's settings, with "smtp:" in front where the edition asks for it.
std::string RecipientText(Mailbox mailbox, bool smtpPrefix);
