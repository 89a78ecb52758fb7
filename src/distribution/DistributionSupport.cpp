/*
 * Builds the fixed-width county line and the path of its file, reads the installation's row and
 * sends single mail messages. ProgramFolder is the common root: the distribution path, the
 * settings file and a relative password file all hang from it, so they follow the open database.
 * Each mail call loads the settings afresh. A value that does not fit the line is reported through
 * an argument, while an unknown mail security word is thrown.
 */
#include "DistributionSupport.h"

#include "Database.h"
#include "InstallationSettings.h"
#include "MdlPublicFunctions.h"
#include "ProgramEdition.h"

#include "mail/Mail.h"
#include "shell/Shell.h"
#include "vb/Runtime.h"

namespace fs = std::filesystem;

// With a database open at /data/Taxcoll.mdb this is /data; with none open, or one without a path,
// the shell's answer is used.
fs::path ProgramFolder()
{
    if (gcnDatabase.IsOpen()) {
        std::string path = gcnDatabase.DatabasePath();
        if (!path.empty())
            return fs::path(path).parent_path();
    }
    return shell::ProgramFolder();
}

std::string UnderProgramFolder(std::string_view editionPath)
{
    // The tail must bring its own leading separator, as the folder loses its last one: "/data/"
    // and "\Out\D" give "/data/Out/D".
    std::string tail(editionPath);
    for (char &c : tail)
        if (c == '\\')
            c = '/';
    std::string folder = ProgramFolder().string();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + tail;
}

Installation ReadInstallation()
{
    Installation inst;
    db::Recordset rs;
    rs.Open("Select * from tbl_District", gcnDatabase);
    // Only the first row counts, and found is set only when there is one.
    if (!rs.Eof()) {
        inst.found = true;
        inst.District = rs["District"].text();
        inst.Ward = rs["Ward"].text();
    }
    rs.Close();
    return inst;
}

std::string DistributionFilePath(const EditionSettings &settings, const Installation &inst, const std::string &nn)
{
    return UnderProgramFolder(settings.DistributionFilePrefix) + inst.District + inst.Ward + "-" + nn + ".txt";
}

namespace {

// The file is one byte per character: Latin-1, anything beyond it as "?".
std::string ToSingleByte(std::string_view utf8)
{
    // The two bytes C3 A9 become 3 shifted by six bits plus hex 29, which is E9, one byte; a euro
    // sign decodes to 20AC and becomes a single "?". A byte that starts no sequence also gives "?"
    // and moves on by one.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        unsigned code = extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        std::size_t j = i + 1;
        for (int k = 0; k < extra && j < utf8.size(); ++k, ++j)
            code = (code << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        out += extra && code <= 0xFF ? char(code) : '?';
        i = extra ? j : i + 1;
    }
    return out;
}

} // namespace

std::string DistributionLine(const db::Recordset &row, bool isVoid, std::string &why)
{
    const std::string recNum = row["Recnum"].text();
    // Converted before padding, so that 30 and 20 count output bytes and an accented letter takes
    // one place.
    std::string name = vb::FixedLength(ToSingleByte(row["Name"].text()), 30);
    std::string map = vb::FixedLength(ToSingleByte(row["Map"].text()), 20);
    const vb::Variant adjNo = row["AdjNo"];
    const long adj = adjNo.isNull() || adjNo.isEmpty() ? 0 : long(adjNo.toLong());
    if (adj > 99) {
        why = "Receipt # " + recNum + " has adjustment number " + std::to_string(adj) +
              ", more than the two digits the file holds.";
        return {};
    }
    // Adjustments 0 and 1 leave the two places blank; 2 is written "02".
    std::string adjItem = adj > 1 ? FormatRight(vb::Variant(adj), "00") : "  ";

    // The parts up to the map take 5 + 2 + 10 + 6 + 30 + 17 = 70 characters, seven bodies with two
    // amounts of nine add 126, and the last three items 4: 200 in all.
    std::string line;
    line.reserve(200);
    line += vb::FixedLength(row["BillNo"].text(), 5);
    line += adjItem;
    line += vb::FixedLength(vb::Mid(recNum, 3, 10), 10);
    line += vb::FixedLength(row["Control"].text(), 6);
    line += name;
    line += map.substr(0, 6) + map.substr(7, 2) + map.substr(10, 6) + map.substr(17, 3);
    for (const BodyColumns &b : kCountyBodies) {
        for (vb::Currency amount : {row[b.face].money(), row[b.discount].money() + row[b.penalty].money()}) {
            std::string item = FormatRight(vb::Variant(amount), "######.00");
            // An amount of 1234567.00 needs ten characters and would push every later column
            // right, so the whole line is refused.
            if (item.size() != 9) {
                why = "Receipt # " + recNum + " has the amount " + vb::Format(vb::Variant(amount), "0.00") +
                      ", wider than the nine characters the file holds.";
                return {};
            }
            line += item;
        }
    }
    line += vb::FixedLength(row["PayFlag"].text(), 1);
    // The fifth and sixth characters: "201907" gives "07".
    line += vb::FixedLength(vb::Mid(row["DisbNum"].text(), 5, 2), 2);
    line += isVoid ? "V" : " ";
    return line;
}

namespace {

SettingsFile InstallationSettingsFile()
{
    return SettingsFile::Load(SettingsFilePath(ProgramEdition(), ProgramFolder()));
}

mail::ServerSettings ServerSettingsFrom(const MailServerSettings &m)
{
    mail::ServerSettings s;
    s.Server = m.Server;
    s.Port = m.Port;
    if (!mail::ParseSecurity(m.Security, s.security))
        throw mail::MailError("The mail setting security=" + m.Security + " is not none, starttls or tls.");
    s.Account = m.Account;
    s.Sender = m.Sender;
    if (!m.PasswordFile.empty()) {
        fs::path p = m.PasswordFile;
        s.PasswordFile = p.is_absolute() ? p : ProgramFolder() / p;
    }
    return s;
}

} // namespace

std::string RecipientText(Mailbox mailbox, bool smtpPrefix)
{
    return MailRecipient(MailboxAddresses::From(InstallationSettingsFile()).Of(mailbox), smtpPrefix);
}

void SendOneMessage(const OutgoingMail &m)
{
    mail::Session session;
    session.SignOn(ServerSettingsFrom(MailServerSettings::From(InstallationSettingsFile())));
    session.Compose();
    session.SetSubject(m.Subject);
    session.SetNoteText(m.NoteText);
    session.SetAttachment(m.AttachmentPath, m.AttachmentName);
    session.SetRecipientAddress(m.Recipient);
    // Reads back the address set just above, so it has to come after it.
    session.SetRecipientDisplayName(session.RecipientAddress());
    session.Send();
    session.SignOff();
}
