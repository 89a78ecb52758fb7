#include "Zip.h"

#include "shell/FaultHook.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zipfile {

namespace {

std::string libzipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string entryName(const fs::path &file, bool storeFolderNames)
{
    if (!storeFolderNames)
        return file.filename().string();
    std::string name = file.relative_path().generic_string();
    return name.empty() ? file.filename().string() : name;
}

} // namespace

std::string WriteArchive(const fs::path &archive, const std::vector<fs::path> &files, bool storeFolderNames)
{
    if (files.empty())
        return "No file to put into " + archive.string() + ".";
    for (const fs::path &f : files) {
        std::error_code ec;
        if (!fs::is_regular_file(f, ec))
            return "The file " + f.string() + " does not exist.";
    }
    // Built under a temporary name in the same folder: the rename is one step.
    fs::path temp = archive;
    temp += ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove(temp, ec);

    int code = 0;
    zip_t *z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return "The archive " + archive.string() + " cannot be created: " + libzipError(code);
    for (const fs::path &f : files) {
        zip_source_t *source = zip_source_file(z, f.c_str(), 0, 0);
        zip_int64_t index = source ? zip_file_add(z, entryName(f, storeFolderNames).c_str(), source,
                                                  ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                   : -1;
        if (index < 0) {
            std::string why = zip_strerror(z);
            if (source)
                zip_source_free(source);
            zip_discard(z);
            fs::remove(temp, ec);
            return "The file " + f.string() + " cannot be zipped: " + why;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    const bool full = shell::detail::FileFault(shell::detail::FileStep::Write, archive);
    if (full || zip_close(z) != 0) {
        std::string why = full ? std::strerror(ENOSPC) : zip_strerror(z);
        zip_discard(z);
        fs::remove(temp, ec);
        return "The archive " + archive.string() + " cannot be written: " + why;
    }
    if (shell::detail::FileFault(shell::detail::FileStep::Rename, archive))
        ec = std::make_error_code(std::errc::no_space_on_device);
    else
        fs::rename(temp, archive, ec);
    if (ec) {
        const std::string why = ec.message(); // before the clean-up overwrites it
        fs::remove(temp, ec);
        return "The archive " + archive.string() + " cannot be put in place: " + why;
    }
    return {};
}

std::string DeleteEntries(const fs::path &archive, const std::vector<std::string> &names)
{
    int code = 0;
    zip_t *z = zip_open(archive.c_str(), 0, &code);
    if (!z)
        return "The archive " + archive.string() + " cannot be opened: " + libzipError(code);
    for (const std::string &name : names) {
        zip_int64_t index = zip_name_locate(z, name.c_str(), 0);
        if (index >= 0)
            zip_delete(z, static_cast<zip_uint64_t>(index));
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        zip_discard(z);
        return "The archive " + archive.string() + " cannot be written: " + why;
    }
    return {};
}

std::vector<std::string> EntryNames(const fs::path &archive)
{
    std::vector<std::string> names;
    int code = 0;
    zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z)
        return names;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char *name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0))
            names.emplace_back(name);
    zip_discard(z);
    return names;
}

std::string EntryBytes(const fs::path &archive, const std::string &entry)
{
    int code = 0;
    zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!z)
        return {};
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(z, entry.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t *f = zip_fopen(z, entry.c_str(), 0)) {
            bytes.resize(st.size);
            zip_int64_t got = zip_fread(f, bytes.data(), st.size);
            bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return bytes;
}

} // namespace zipfile
